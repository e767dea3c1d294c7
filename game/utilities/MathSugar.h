/*
 * Stateless float and vector helpers: the range limits are plain comparisons, and both distance
 * forms end in the same vector length.
 */
#pragma once
// Clamps and distances.

#include "engine/core/Transform.h"

#include <glm/glm.hpp>

namespace Zemra::Utilities {

class MathSugar {
  public:
    // The lower bound is tested first, and a NaN value fails both tests and comes back unchanged.
    static float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    // The range must not be negative, or the bounds swap; SignedClamp(-7, 5) gives -5.
    static float SignedClamp(float value, float range) { return Clamp(value, -range, range); }
    // A NaN value fails the comparison, so this returns max, and LimitMin likewise returns min.
    static float LimitMax(float value, float max) { return value < max ? value : max; }
    static float LimitMin(float value, float min) { return value > min ? value : min; }
    static float Abs(float value) { return value < 0 ? -value : value; }
    static glm::vec3 SetY(const glm::vec3& target, float value) { return {target.x, value, target.z}; }
    static float DistanceTo(const glm::vec3& from, const glm::vec3& to) { return glm::length(from - to); }
    static float DistanceTo(const engine::Transform& from, const engine::Transform& to) {
        return DistanceTo(from.position(), to.position());
    }
};

} // namespace Zemra::Utilities
