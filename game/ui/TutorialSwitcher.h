#pragma once

#include "engine/core/Ref.h"
#include "game/core/GameStateMachineUser.h"

namespace engine {
class SceneObject;
}

namespace Zemra::UI {

/// Shows the tutorial when UISettings asks for it.
class TutorialSwitcher : public GameStateMachineUser {
  public:
    engine::Ref<engine::SceneObject> _tutorial; ///< required

    void onEnable() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::UI
