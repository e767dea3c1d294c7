#pragma once
// Sets the priority of the virtual camera on its object when the run starts.

#include "game/core/GameStateMachineUser.h"

namespace Zemra {

class SetCameraPriorityOnGameRun : public GameStateMachineUser {
  public:
    int _priority = 0;
    bool wantsTicks() const override { return false; }

  protected:
    void OnGameRun() override;
};

} // namespace Zemra
