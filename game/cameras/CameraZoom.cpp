/*
 * Both Zoom overloads go through Camera(), which looks the virtual camera up on first use and
 * again while none is held, so neither depends on start() having run.
 */
#include "game/cameras/CameraZoom.h"

#include "engine/camera/components/VirtualCamera.h"

namespace Zemra {

engine::VirtualCamera* CameraZoom::Camera() {
    if (!_vcam) _vcam = getComponent<engine::VirtualCamera>();
    return _vcam.get();
}

void CameraZoom::start() {
    Camera();
}

float CameraZoom::Zoom() {
    engine::VirtualCamera* v = Camera();
    return v ? v->framing.cameraDistance : 0.0f;
}

void CameraZoom::Zoom(float distance) {
    if (engine::VirtualCamera* v = Camera()) v->framing.cameraDistance = distance;
}

} // namespace Zemra
