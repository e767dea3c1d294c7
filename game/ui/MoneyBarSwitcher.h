#pragma once

#include "engine/core/Ref.h"
#include "game/core/GameStateMachineUser.h"

namespace engine {
class SceneObject;
}

namespace Zemra::UI {

/// Hides the money bar until the run starts; shows it then when UISettings asks for it.
class MoneyBarSwitcher : public GameStateMachineUser {
  public:
    engine::Ref<engine::SceneObject> _moneyBar; ///< required

    void Show();
    void Hide();

    /// Hides the bar; subscribes Show to the running state when isMoneyBarVisible.
    void onEnable() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::UI
