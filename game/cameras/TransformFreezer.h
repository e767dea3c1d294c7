#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Zemra::Common {

/// Pins chosen world position axes, and optionally the world rotation, to their values at creation.
class TransformFreezer : public engine::Component {
  public:
    bool freezeX = false, freezeY = false, freezeZ = false, freezeRotation = false;
    glm::vec3 initialPosition{0.0f};
    glm::quat initialRotation{1, 0, 0, 0};

    void awake() override;
    void update() override;
};

} // namespace Zemra::Common
