/*
 * Polls the input state every frame and fires the list on the key-down.
 */
#include "game/ui/DoActionOnKeyDown.h"

#include "engine/input/InputState.h"

namespace Zemra::Common {

void DoActionOnKeyDown::update() {
    if (engine::InputState::current().keyDown(keyCode)) action.invoke();
}

} // namespace Zemra::Common
