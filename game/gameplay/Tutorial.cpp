#include "game/gameplay/Tutorial.h"

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "game/core/GameStateMachine.h"
#include "game/core/PlayerSettings.h"
#include "game/core/RunningState.h"
#include "game/utilities/ZInput.h"

namespace Zemra::Gameplay {

using Utilities::ZInput;

void Tutorial::update() {
    if (PlayerSettings::Paused()) return; // presses on the pause panel do not start the run
    auto& input = engine::InputState::current();
    // A key that went down and up again within this frame counts too (anyKeyDown).
    if (input.anyKeyHeld() || input.anyKeyDown() || input.anyMouseHeld() || ZInput::IsMousePressing())
        Confirm();
}

void Tutorial::Confirm() {
    GameStateMachine* machine = StateMachine();
    if (!machine) return; // logged by the binding
    machine->Push<RunningState>();
    gameObject().world().destroy(gameObject());
}

} // namespace Zemra::Gameplay
