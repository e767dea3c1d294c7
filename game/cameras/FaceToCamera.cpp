/*
 * Each update aims the object along the line to the main camera, and leaves its rotation alone
 * without a camera or when the two positions practically coincide.
 */
#include "game/cameras/FaceToCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Zemra {

void FaceToCamera::update() {
    engine::Camera* camera = engine::Camera::mainCamera();
    if (!camera) return;
    glm::vec3 dir = camera->transform().position() - transform().position();
    if (glm::dot(dir, dir) < 1e-8f) return;
    dir = glm::normalize(dir);
    // Near the vertical, world up is almost parallel to dir and gives no usable sideways axis, so
    // z stands in.
    glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    transform().setRotation(glm::quatLookAtLH(dir, up));
}

} // namespace Zemra
