#pragma once
// The collision shapes a collider can have. Sizes are in metres, before the collider's scale.

#include <glm/vec3.hpp>

#include <variant>

namespace engine::physics {

/// A box centred on the collider's origin.
struct BoxShape {
    glm::vec3 halfExtents{0.5f}; ///< each component > 0
};

/// A sphere centred on the collider's origin.
struct SphereShape {
    float radius = 0.5f; ///< > 0
};

/// The local axis a capsule's length lies along.
enum class CapsuleAxis { X, Y, Z };

/// A capsule centred on the collider's origin, its length along one local axis.
struct CapsuleShape {
    float radius = 0.5f;               ///< > 0
    float height = 2.0f;               ///< tip to tip, caps included; below 2 * radius it is a sphere
    CapsuleAxis axis = CapsuleAxis::Y; ///< the local axis of its length
};

/// One of the shapes; a collider has exactly one.
using Shape = std::variant<BoxShape, SphereShape, CapsuleShape>;

} // namespace engine::physics
