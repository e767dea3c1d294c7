#pragma once
// Sets the priority of the virtual camera on its object when the level is won.

#include "game/core/GameStateMachineUser.h"

namespace Zemra {

class SetCameraPriorityOnGameWin : public GameStateMachineUser {
  public:
    int _priority = 0;
    bool wantsTicks() const override { return false; }

  protected:
    void OnGameWin() override;
};

} // namespace Zemra
