/*
 * Each ending passes its own effect object to the activation helper and leaves the other one
 * untouched.
 */
#include "game/cameras/LevelEffects.h"

#include "game/utilities/ActivationSugar.h"

namespace Zemra {

void LevelEffects::OnGameWin() {
    Utilities::ActivationSugar::On(_winEffect, true);
}

void LevelEffects::OnGameLose() {
    Utilities::ActivationSugar::On(_loseEffect, true);
}

} // namespace Zemra
