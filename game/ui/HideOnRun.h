#pragma once

#include "game/core/GameStateMachineUser.h"

namespace Zemra::UI {

/// Hides its own object when the run starts (the hint that tells how to play).
class HideOnRun : public GameStateMachineUser {
  public:
    bool wantsTicks() const override { return false; }

  protected:
    void OnGameRun() override;
};

} // namespace Zemra::UI
