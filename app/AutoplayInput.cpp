/*
 * Each frame, the autopilot acts on the world and on the shared input state.
 */
#include "app/AutoplayInput.h"

#include "engine/input/InputState.h"

namespace stickrun {

void AutoplayInput::frameStart() {
    autopilot_.Frame(world(), engine::InputState::current());
}

} // namespace stickrun
