/*
 * Handles the win alone, so after a loss this component leaves the priority as it was.
 */
#include "game/cameras/SetCameraPriorityOnGameWin.h"

#include "engine/camera/components/VirtualCamera.h"

namespace Zemra {

void SetCameraPriorityOnGameWin::OnGameWin() {
    if (auto* vcam = getComponent<engine::VirtualCamera>()) vcam->priority = _priority;
}

} // namespace Zemra
