/*
 * Keeps the money bar hidden until the state machine reports RunningState, and shows it then if
 * UISettings allows it.
 */
#include "game/ui/MoneyBarSwitcher.h"

#include "game/core/GameStateMachine.h"
#include "game/core/RunningState.h"
#include "game/ui/UISettings.h"
#include "game/utilities/ActivationSugar.h"

namespace Zemra::UI {

using Utilities::ActivationSugar;

void MoneyBarSwitcher::Show() {
    ActivationSugar::On(_moneyBar, false);
}

void MoneyBarSwitcher::Hide() {
    ActivationSugar::Off(_moneyBar, false);
}

void MoneyBarSwitcher::onEnable() {
    // Hiding comes before the early returns, so missing settings, a false isMoneyBarVisible or a
    // missing machine all leave the bar hidden.
    Hide();
    const UISettings* settings = UISettings::Instance();
    if (!settings || !settings->isMoneyBarVisible) return;
    GameStateMachine* machine = StateMachine();
    if (!machine) return;
    engine::Ref<MoneyBarSwitcher> self(this);
    machine->On<RunningState>(
        [self] {
            if (auto* s = self.get()) s->Show();
        },
        *this);
}

} // namespace Zemra::UI
