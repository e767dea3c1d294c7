/*
 * Walks this frame's touches, so two fingers landing together invoke the list twice.
 */
#include "game/ui/DoActionOnTap.h"

#include "engine/input/InputState.h"

namespace Zemra::Common {

void DoActionOnTap::update() {
    for (const engine::Touch& t : engine::InputState::current().touches())
        if (t.phase == engine::TouchPhase::Began) action.invoke();
}

} // namespace Zemra::Common
