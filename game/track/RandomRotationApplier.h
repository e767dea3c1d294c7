#pragma once
// Turns an object by a random angle about its own axes on its first frame.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace Zemra::Gameplay {

class RandomRotationApplier : public engine::Component {
  public:
    float _amplitude = 0;  ///< degrees: each angle is drawn in [-amplitude, amplitude]
    glm::vec3 _axes{1.0f}; ///< per-axis factor of the angles

    /// First-frame hook: turns the transform about its local axes by the drawn Euler angles.
    void start() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::Gameplay
