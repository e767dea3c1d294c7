/*
 * Switches all its bars together through SetBars: off at the first frame, on when the run starts
 * and off again when it finishes.
 */
#include "game/ui/GameplayBarsSwitcher.h"

#include "game/utilities/ActivationSugar.h"

namespace Zemra::UI {

void GameplayBarsSwitcher::SetBars(bool shown) {
    for (const auto& bar : _bars)
        shown ? Utilities::ActivationSugar::On(bar) : Utilities::ActivationSugar::Off(bar);
}

void GameplayBarsSwitcher::start() {
    SetBars(false);
}

void GameplayBarsSwitcher::OnGameRun() {
    SetBars(true);
}

void GameplayBarsSwitcher::OnGameFinish() {
    SetBars(false);
}

} // namespace Zemra::UI
