/*
 * Enters the camera blends settings and the virtual camera in the class registry, so that assets
 * can set the listed members by name; registering VirtualCamera again replaces its entry and
 * starts a new field list.
 */
#include "engine/camera/components/RegisterCameraClasses.h"

#include "engine/camera/CameraBlends.h"
#include "engine/camera/components/VirtualCamera.h"
#include "engine/core/ClassRegistry.h"

namespace engine {

void registerCameraClasses() {
    CameraBlends::registerClass();
    ClassBuilder<VirtualCamera>("VirtualCamera")
        .field("priority", &VirtualCamera::priority)
        .field("follow", &VirtualCamera::follow)
        .field("lookAt", &VirtualCamera::lookAt)
        .field("keepInView", &VirtualCamera::keepInView)
        .field("fieldOfView", &VirtualCamera::fieldOfView)
        .field("framing", &VirtualCamera::framing)
        .field("noise", &VirtualCamera::noise);
}

} // namespace engine
