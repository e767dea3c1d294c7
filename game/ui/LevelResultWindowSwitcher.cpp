/*
 * Opens the win or the lose window when the state machine enters the matching state. Enabling
 * first hides both windows, then registers one callback per state; each opens its window after a
 * delay from the settings.
 */
#include "game/ui/LevelResultWindowSwitcher.h"

#include "game/core/GameStateMachine.h"
#include "game/core/LoseState.h"
#include "game/core/WinState.h"
#include "game/ui/UISettings.h"
#include "game/utilities/ActivationSugar.h"

namespace Zemra::UI {

using Utilities::ActivationSugar;

void LevelResultWindowSwitcher::onEnable() {
    ActivationSugar::Off(_winWindow);
    ActivationSugar::Off(_loseWindow);
    GameStateMachine* machine = StateMachine();
    // Without a machine both windows simply stay hidden.
    if (!machine) return;
    engine::Ref<LevelResultWindowSwitcher> self(this);
    machine->On<WinState>(
        [self] {
            if (auto* s = self.get()) s->OpenWin();
        },
        *this);
    machine->On<LoseState>(
        [self] {
            if (auto* s = self.get()) s->OpenLose();
        },
        *this);
}

void LevelResultWindowSwitcher::OpenWin() {
    const UISettings* settings = UISettings::Instance();
    // The delay falls back to 1 when there are no settings, as for the lose window.
    ActivationSugar::On(_winWindow, settings ? settings->winWindowOpenDelay : 1.0f);
}

void LevelResultWindowSwitcher::OpenLose() {
    const UISettings* settings = UISettings::Instance();
    ActivationSugar::On(_loseWindow, settings ? settings->loseWindowOpenDelay : 1.0f);
}

} // namespace Zemra::UI
