/*
 * Reparents its object to the first camera, then sets the local position, which is relative to
 * that new parent; without a camera nothing changes.
 */
#include "game/cameras/AttachSelfToCameraOnStart.h"

#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"

namespace Zemra::Cameras {

void AttachSelfToCameraOnStart::start() {
    engine::Camera* camera = engine::Camera::first();
    if (!camera) return;
    transform().setParent(&camera->transform(), true);
    transform().setLocalPosition(_isZeroLocalPosition ? glm::vec3(0.0f) : swift);
}

} // namespace Zemra::Cameras
