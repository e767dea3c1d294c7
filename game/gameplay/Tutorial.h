#pragma once
// The tap-to-start overlay.

#include "game/core/GameStateMachineUser.h"

namespace Zemra::Gameplay {

/// The tap-to-start overlay: the first held key or pointer starts the run.
class Tutorial : public GameStateMachineUser {
  public:
    void update() override;
    /// Start the run (push the running state) and remove the overlay.
    void Confirm();
};

} // namespace Zemra::Gameplay
