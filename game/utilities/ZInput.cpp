/*
 * Answers pointer queries from the engine's current input state. The button queries test isInputOn
 * first, so the input state is not read while input is off.
 */
#include "game/utilities/ZInput.h"

#include "engine/input/InputState.h"

namespace Zemra::Utilities {

bool ZInput::IsMousePressing() {
    return isInputOn && engine::InputState::current().mouseHeld(MouseLeftButtonID);
}
bool ZInput::IsMousePressed() {
    return isInputOn && engine::InputState::current().mouseDown(MouseLeftButtonID);
}
bool ZInput::IsMouseReleased() {
    return isInputOn && engine::InputState::current().mouseUp(MouseLeftButtonID);
}

bool ZInput::IsMouseOverUIElement() {
    // Until a hit test is installed, no point counts as being over the UI.
    if (!uiHitTest) return false;
    glm::vec2 p = engine::InputState::current().mousePosition();
    return uiHitTest(p.x, p.y);
}

} // namespace Zemra::Utilities
