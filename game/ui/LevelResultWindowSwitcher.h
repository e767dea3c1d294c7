#pragma once

#include "engine/core/Ref.h"
#include "game/core/GameStateMachineUser.h"

namespace engine {
class SceneObject;
}

namespace Zemra::UI {

/// Opens the win or the lose window, after the delay of UISettings in real time, when the run ends.
class LevelResultWindowSwitcher : public GameStateMachineUser {
  public:
    engine::Ref<engine::SceneObject> _winWindow, _loseWindow; ///< either may be missing

    /// Hides both windows and subscribes to the win and lose states.
    void onEnable() override;
    bool wantsTicks() const override { return false; }

  private:
    void OpenWin();
    void OpenLose();
};

} // namespace Zemra::UI
