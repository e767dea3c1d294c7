/*
 * Keeps reduced motion in the preference store but the pause flag in memory, so a new launch
 * starts unpaused.
 */
#include "game/core/PlayerSettings.h"

#include "engine/store/SaveStore.h"
#include "engine/store/Stores.h"

namespace Zemra {

namespace {
bool gPaused = false;
}

bool PlayerSettings::ReducedMotion() {
    return engine::Stores::preferences().load<int>(ReducedMotionKey, 0) != 0;
}

void PlayerSettings::SetReducedMotion(bool on) {
    // An absent key also reads as false, so hasKey makes sure that a first choice of off is
    // written.
    if (ReducedMotion() == on && engine::Stores::preferences().hasKey(ReducedMotionKey)) return;
    engine::Stores::preferences().save<int>(ReducedMotionKey, on ? 1 : 0);
}

bool PlayerSettings::Paused() {
    return gPaused;
}

void PlayerSettings::SetPaused(bool paused) {
    gPaused = paused;
}

} // namespace Zemra
