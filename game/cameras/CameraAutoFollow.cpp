/*
 * Looks up the first mark once per call and hands its transform to the virtual camera; a target
 * whose flag is off keeps its earlier value.
 */
#include "game/cameras/CameraAutoFollow.h"

#include "engine/camera/components/VirtualCamera.h"
#include "engine/core/World.h"
#include "game/cameras/CameraMark.h"

namespace Zemra::Cameras {

void CameraAutoFollow::UpdateCameraTarget() {
    auto* vcam = getComponent<engine::VirtualCamera>();
    auto* mark = engine::World::current().findFirst<CameraMark>();
    if (!vcam || !mark) return;
    if (_follow) vcam->follow = &mark->transform();
    if (_lookAt) vcam->lookAt = &mark->transform();
}

} // namespace Zemra::Cameras
