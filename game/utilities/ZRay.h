#pragma once
// Ray casts from a transform, with debug lines (green on a hit, red on a miss).

#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/components/Physics.h"

#include <optional>
#include <vector>

namespace Zemra::Utilities {

class ZRay {
  public:
    /// @return the first hit of a ray from the transform's world position, or nothing
    static std::optional<engine::RaycastHit> GetHit(const engine::Transform& transform,
                                                    const glm::vec3& direction, float length,
                                                    engine::LayerMask layerMask);
    static std::optional<engine::RaycastHit> GetForwardHit(const engine::Transform& transform, float length,
                                                           engine::LayerMask layerMask);
    static bool IsForwardHit(const engine::Transform& transform, float length, engine::LayerMask layerMask);
    static bool IsHit(const engine::Transform& transform, const glm::vec3& direction, float length,
                      engine::LayerMask layerMask);
    /// A fan of rays: `normal` turned about the vertical axis by i x (360 / raysCount) degrees.
    /// @return the hits, in ray order
    static std::vector<engine::RaycastHit> GetHitAngular(const engine::Transform& transform,
                                                         const glm::vec3& normal, float length,
                                                         engine::LayerMask layerMask, int raysCount = 10);
    static bool IsHitAngular(const engine::Transform& transform, const glm::vec3& normal, float length,
                             engine::LayerMask layerMask, int raysCount = 10);
    /// The directions the fan casts along (for tests and gizmos).
    static std::vector<glm::vec3> AngularDirections(const glm::vec3& normal, int raysCount);
};

} // namespace Zemra::Utilities
