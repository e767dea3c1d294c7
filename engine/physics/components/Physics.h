#pragma once
// Ray casts against the colliders of the loaded scenes.

#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"

#include <glm/glm.hpp>
#include <optional>

namespace engine {

class Collider;

/// Where a ray met a collider of the scene.
struct RaycastHit {
    glm::vec3 point{0.0f};        ///< world space
    glm::vec3 normal{0.0f};       ///< unit surface normal at the point, facing the ray's origin side
    float distance = 0.0f;        ///< metres from the ray's origin
    Collider* collider = nullptr; ///< the component hit; null when it no longer exists
};

/// Scene-level physics queries on the running physics system.
class Physics {
  public:
    /// @return the closest hit of a ray on the mask's layers within maxDistance (triggers are not hit
    /// unless asked), or nothing. Without a physics system, for a zero direction or a maxDistance that is
    /// not positive, nothing is hit (never throws).
    static std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance, LayerMask mask = LayerMask{0xFFFFFFFFu},
                                             bool hitTriggers = false);
};

/// Register "Collider", "BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody", "Joint",
/// "CharacterJoint" and "HingeJoint" with their scene fields in the class registry.
void registerBodiesClasses();

} // namespace engine
