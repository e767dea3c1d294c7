#pragma once

#include "engine/core/Component.h"

namespace Zemra {

/// Marks its scene object as one that runs only while the game is active: the PausablesHub switches it on
/// during RunningState and ChestState and off otherwise, and before the first push.
class PausablesMember : public engine::Component {
  public:
    /// Creation hook: registers with the scene's PausablesHub (created if the scene has none). It runs the
    /// first time the object is active, so a member that starts inactive registers when first switched on.
    void awake() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
