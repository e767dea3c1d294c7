#pragma once
// The distance function of a rectangle with four corner radii, the same as the UI shader's.

#include "engine/render/Draw2D.h"

#include <glm/vec2.hpp>

namespace engine {

/// @return the signed distance in pixels from a point to the outline of a rounded rectangle centred at
/// the origin with half size `halfSize` (negative inside). Each radius is clamped to half the shorter
/// side; the corner is picked by the quadrant of the point (y up: top-left is x < 0, y > 0).
float roundedRectDistance(glm::vec2 point, glm::vec2 halfSize, const CornerRadii& radii);

/// @return how much of the pixel at that distance the shape covers, 0..1 (the shader's anti-aliasing)
float roundedRectCoverage(float distance);

} // namespace engine
