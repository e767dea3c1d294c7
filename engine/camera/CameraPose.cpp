/*
 * Mixes two camera poses into one, part by part.
 */
#include "engine/camera/CameraPose.h"

#include <algorithm>

namespace engine {

CameraPose blendPoses(const CameraPose& a, const CameraPose& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    CameraPose out;
    out.position = a.position + (b.position - a.position) * t;
    // Normalizing removes rounding drift, since a rotation must be a unit quaternion.
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    return out;
}

} // namespace engine
