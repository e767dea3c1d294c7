#pragma once
// A rigid placement: position in metres and rotation as a unit quaternion.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

/// A position and rotation in world space, or relative to a body (see where it is used).
struct Pose {
    glm::vec3 position{0.0f};                   ///< metres
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; ///< glm order (w, x, y, z); identity by default

    /// @return true when position and rotation are exactly equal (no tolerance)
    friend bool operator==(const Pose&, const Pose&) = default;
};

} // namespace engine::physics
