#pragma once
// Where a ray cast met a collider.

#include "engine/physics/Ids.h"

#include <glm/vec3.hpp>

namespace engine::physics {

/// The nearest point where a ray met one collider.
struct RayHit {
    glm::vec3 point{0.0f};  ///< world space
    glm::vec3 normal{0.0f}; ///< unit surface normal at the point, facing the ray's origin side
    float distance = 0.0f;  ///< metres from the ray's origin
    ColliderId collider;    ///< the collider hit (alive when the query returned)
};

} // namespace engine::physics
