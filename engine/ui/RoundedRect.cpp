/*
 * Measures how far a point lies from a rounded rectangle and turns that distance into anti-aliased
 * coverage.
 */
#include "engine/ui/RoundedRect.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

float roundedRectDistance(glm::vec2 p, glm::vec2 halfSize, const CornerRadii& radii) {
    float r = p.x < 0.0f ? (p.y > 0.0f ? radii.topLeft : radii.bottomLeft)
                         : (p.y > 0.0f ? radii.topRight : radii.bottomRight);
    r = std::clamp(r, 0.0f, std::min(halfSize.x, halfSize.y));
    const glm::vec2 q = glm::abs(p) - halfSize + r;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float roundedRectCoverage(float distance) {
    // The edge fades over one pixel: distance -0.5 gives 1, 0 gives 0.5, and 0.5 gives 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

} // namespace engine
