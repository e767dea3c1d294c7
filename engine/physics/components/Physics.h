#pragma once
// Ray casts against the colliders of the loaded scenes.

#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"

#include <glm/glm.hpp>
#include <optional>

namespace engine {

class Collider;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

class Physics {
  public:
    /// @return the closest hit of a ray on the mask's layers within maxDistance (triggers are not hit
    /// unless asked), or nothing. Without a physics system nothing is hit.
    static std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance, LayerMask mask = LayerMask{0xFFFFFFFFu},
                                             bool hitTriggers = false);
};

/// Register the collider and rigid-body classes.
void registerBodiesClasses();

} // namespace engine
