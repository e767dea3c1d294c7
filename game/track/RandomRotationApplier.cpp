#include "game/track/RandomRotationApplier.h"

#include "engine/core/Transform.h"
#include "game/utilities/ZMath.h"

#include <glm/gtc/quaternion.hpp>

namespace Zemra::Gameplay {

using Utilities::ZMath;

void RandomRotationApplier::start() {
    const glm::vec3 angles = ZMath::Multiply(ZMath::RandomPointInsideBox(_amplitude, true), _axes);
    // Euler angles turn about Z, then X, then Y; applied on the right they turn about the own axes.
    const glm::vec3 r = glm::radians(angles);
    const glm::quat turn = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    transform().setLocalRotation(transform().localRotation() * turn);
}

} // namespace Zemra::Gameplay
