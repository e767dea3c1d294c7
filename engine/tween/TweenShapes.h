#pragma once
// The curves behind jumps, punches and shakes, as pure functions of the progress p in [0, 1].
// docs/tweens.md writes the same formulas down.

#include <glm/glm.hpp>

#include <vector>

namespace engine {

/// @return height above the straight line of a jump: power * 4 f (1 - f) with f = frac(p * jumps),
/// so every jump peaks at power halfway and touches down at its end; 0 at p <= 0 and p >= 1 (jumps
/// below 1 count as 1)
float jumpArc(float p, float power, int jumps);

/// @return offset of a punch: punch * (1 - p) * w(sin(2 pi vibrato p)), where w keeps the lobes
/// towards the punch and scales the lobes away from it by elasticity; exactly zero at p = 1
/// (vibrato below 1 counts as 1, elasticity is clamped to [0, 1])
glm::vec3 punchOffset(const glm::vec3& punch, float p, int vibrato, float elasticity);

/// Draw the corner points of a shake from the engine generator: vibrato random offsets between a zero
/// offset at each end. Each direction is the previous one reversed and turned by up to randomness
/// degrees; axes with zero strength stay still. With fadeOut the size falls linearly to zero.
/// @return vibrato + 2 offsets, the first and last exactly zero
std::vector<glm::vec3> shakePoints(const glm::vec3& strength, int vibrato, float randomness, bool fadeOut);

/// @return offset of a shake at p: straight lines between the points, evenly spaced in time; zero at
/// p <= 0, p >= 1 or with fewer than two points
glm::vec3 shakeOffset(const std::vector<glm::vec3>& points, float p);

} // namespace engine
