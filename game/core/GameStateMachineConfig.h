#pragma once

#include "engine/core/Component.h"

namespace Zemra {

/// Kept for scenes that carry it; it has no effect on the game's flow.
class GameStateMachineConfig : public engine::Component {
  public:
    /// Does nothing.
    void MakeSequence() {}

    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
