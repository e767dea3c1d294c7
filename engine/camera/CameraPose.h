#pragma once
// Where a camera is and how it looks: the output of a virtual camera and of the blends between them.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// A camera's world pose and its vertical field of view.
struct CameraPose {
    glm::vec3 position{0.0f};       ///< world position
    glm::quat rotation{1, 0, 0, 0}; ///< world rotation; the view looks along its +Z
    float fieldOfView = 60.0f;      ///< vertical, degrees
};

/// @return the pose a fraction t of the way from a to b: positions and fields of view interpolated
/// linearly, rotations along the shorter arc; t is clamped to [0, 1]
CameraPose blendPoses(const CameraPose& a, const CameraPose& b, float t);

} // namespace engine
