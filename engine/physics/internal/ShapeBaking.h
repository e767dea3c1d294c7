#pragma once
// Turning a Shape and a scale into a Bullet shape of the final size. Scale is baked into the dimensions
// (not set as Bullet local scaling) so that spheres and capsules stay round under any scale.

#include "engine/physics/Shape.h"

#include <glm/vec3.hpp>

#include <memory>

class btConvexInternalShape;

namespace engine::physics::internal {

struct BakedShape {
    std::shared_ptr<btConvexInternalShape> shape; ///< shared so a replaced shape outlives its last user
    float volume = 0.0f;                          ///< m³, for splitting a body's mass between colliders
};

/// @throws PhysicsError naming what is wrong with the shape's numbers
void validateShape(const Shape& shape);
/// @return the Bullet shape; sizes and scale below 0.1 mm are raised to it, scale signs ignored
BakedShape bakeShape(const Shape& shape, const glm::vec3& scale);

} // namespace engine::physics::internal
