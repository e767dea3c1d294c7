/*
 * Casts rays from a transform's position against a layer mask and draws each one as a debug line.
 * All queries end in GetHit: the forward forms supply the direction, the yes-or-no forms only test
 * for a result, and the angular forms call it for each direction of a fan around the Y axis.
 */
#include "game/utilities/ZRay.h"

#include "engine/render/components/RenderSystem.h"
#include "game/utilities/EnumerableSugar.h"

namespace Zemra::Utilities {

std::optional<engine::RaycastHit> ZRay::GetHit(const engine::Transform& transform, const glm::vec3& direction,
                                               float length, engine::LayerMask layerMask) {
    glm::vec3 origin = transform.position();
    auto hit = engine::Physics::raycast(origin, direction, length, layerMask);
    // The unit vector gives the debug line its true length whatever the length of direction. A
    // zero direction is kept as it is, since normalising it would divide by zero, and the line
    // then shrinks to a point.
    glm::vec3 unit = glm::length(direction) > 0 ? glm::normalize(direction) : direction;
    // A hit is drawn in green up to the point of contact, a miss in red over the full length.
    if (hit)
        engine::RenderSystem::debugLine(origin, origin + unit * hit->distance, {0, 1, 0, 1});
    else
        engine::RenderSystem::debugLine(origin, origin + unit * length, {1, 0, 0, 1});
    // Outside an editor the debug-break switch has no play to pause.
    return hit;
}

std::optional<engine::RaycastHit> ZRay::GetForwardHit(const engine::Transform& transform, float length,
                                                      engine::LayerMask layerMask) {
    return GetHit(transform, transform.forward(), length, layerMask);
}

bool ZRay::IsForwardHit(const engine::Transform& transform, float length, engine::LayerMask layerMask) {
    return GetForwardHit(transform, length, layerMask).has_value();
}

bool ZRay::IsHit(const engine::Transform& transform, const glm::vec3& direction, float length,
                 engine::LayerMask layerMask) {
    return GetHit(transform, direction, length, layerMask).has_value();
}

std::vector<glm::vec3> ZRay::AngularDirections(const glm::vec3& normal, int raysCount) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < raysCount; ++i) {
        // The full turn is split evenly without repeating the first ray: raysCount 4 gives 0, 90,
        // 180 and 270 degrees. A count of zero or less skips the loop, so the division is not
        // reached and the list is empty.
        float degrees = static_cast<float>(i) * (360.0f / static_cast<float>(raysCount));
        // Rotation about Y keeps the vertical part of normal, so a normal along Y yields the same
        // direction for each ray.
        out.push_back(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * normal);
    }
    return out;
}

std::vector<engine::RaycastHit> ZRay::GetHitAngular(const engine::Transform& transform,
                                                    const glm::vec3& normal, float length,
                                                    engine::LayerMask layerMask, int raysCount) {
    std::vector<engine::RaycastHit> hits;
    // Misses are dropped, so the list can be shorter than raysCount and an index in it does not
    // identify the ray.
    for (const glm::vec3& d : AngularDirections(normal, raysCount))
        if (auto hit = GetHit(transform, d, length, layerMask)) hits.push_back(*hit);
    return hits;
}

bool ZRay::IsHitAngular(const engine::Transform& transform, const glm::vec3& normal, float length,
                        engine::LayerMask layerMask, int raysCount) {
    // The whole fan is cast even after a first hit, so the cost and the debug lines are those of
    // GetHitAngular.
    auto hits = GetHitAngular(transform, normal, length, layerMask, raysCount);
    return !EnumerableSugar::IsNullOrEmpty(hits);
}

} // namespace Zemra::Utilities
