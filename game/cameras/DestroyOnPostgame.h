#pragma once
// Removes its object a while after the level is won or lost (run-only props, hints, the wind).

#include "game/core/GameStateMachineUser.h"

namespace Zemra {

class DestroyOnPostgame : public GameStateMachineUser {
  public:
    float _delay = 0; ///< seconds of game time after the win or the loss
    bool wantsTicks() const override { return false; }

  protected:
    void OnGameWin() override;
    void OnGameLose() override;
};

} // namespace Zemra
