#pragma once
// Gives a body a random push and spin on its first frame.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace Zemra::Gameplay {

class RandomForcesApplier : public engine::Component {
  public:
    float _forceRange = 0;        ///< each push component is drawn in [-range, range]
    glm::vec3 _forceAxes{1.0f};   ///< per-axis factor of the push
    float _torqueRange = 0;       ///< each spin component is drawn in [-range, range]
    glm::vec3 __torqueAxes{1.0f}; ///< per-axis factor of the spin

    /// First-frame hook: an impulse and then an impulse torque on the rigid body of the object. Throws
    /// MissingReferenceError without a rigid body (no draw is taken then).
    void start() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::Gameplay
