/*
 * Looks the virtual camera up when the event arrives and does nothing if the object has none.
 */
#include "game/cameras/SetCameraPriorityOnGameRun.h"

#include "engine/camera/components/VirtualCamera.h"

namespace Zemra {

void SetCameraPriorityOnGameRun::OnGameRun() {
    if (auto* vcam = getComponent<engine::VirtualCamera>()) vcam->priority = _priority;
}

} // namespace Zemra
