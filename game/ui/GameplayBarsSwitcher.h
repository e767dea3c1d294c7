#pragma once

#include "engine/core/Ref.h"
#include "game/core/GameStateMachineUser.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace Zemra::UI {

/// The bars shown only while the run goes on.
class GameplayBarsSwitcher : public GameStateMachineUser {
  public:
    std::vector<engine::Ref<engine::SceneObject>> _bars; ///< missing ones are skipped

    void start() override;
    bool wantsTicks() const override { return false; }

  protected:
    void OnGameRun() override;
    void OnGameFinish() override;

  private:
    void SetBars(bool shown);
};

} // namespace Zemra::UI
