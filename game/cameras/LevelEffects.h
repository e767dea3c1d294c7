#pragma once
// Shows the level's win effect on a win and its lose effect on a loss (either may be left unset).

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameStateMachineUser.h"

namespace Zemra {

class LevelEffects : public GameStateMachineUser {
  public:
    engine::Ref<engine::SceneObject> _winEffect;
    engine::Ref<engine::SceneObject> _loseEffect;
    bool wantsTicks() const override { return false; }

  protected:
    void OnGameWin() override;
    void OnGameLose() override;
};

} // namespace Zemra
