#pragma once
// The camera that frames the player and the stick during the run; it steps aside at the end of the
// level by disabling its virtual camera.

#include "game/core/GameStateMachineUser.h"

namespace Zemra {

class PlayerCamera : public GameStateMachineUser {
  public:
    bool wantsTicks() const override { return false; }

  protected:
    void OnGameFinish() override;
};

} // namespace Zemra
