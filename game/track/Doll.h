#pragma once

#include "engine/core/Component.h"

namespace Zemra {

/// A passenger's model: animated, or a ragdoll that physics moves.
class Doll : public engine::Component {
  public:
    /// false: the model's controller and clip player run and its ragdoll bodies (on the passengers'
    /// layer) follow the animation as kinematic bodies; true: both are off and the bodies are simulated.
    void IsDoll(bool value);
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
