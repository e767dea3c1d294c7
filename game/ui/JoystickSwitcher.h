#pragma once

#include "engine/core/Ref.h"
#include "game/core/GameStateMachineUser.h"

namespace engine {
class SceneObject;
}

namespace Zemra {

/// Hides the joystick when the run ends.
class JoystickSwitcher : public GameStateMachineUser {
  public:
    engine::Ref<engine::SceneObject> _joystickBody; ///< may be missing
    bool wantsTicks() const override { return false; }

  protected:
    void OnGameFinish() override;
};

} // namespace Zemra
