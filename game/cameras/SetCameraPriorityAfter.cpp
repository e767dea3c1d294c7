/*
 * The routine looks the virtual camera up after the wait, not before it, so a camera added in the
 * meantime is found too.
 */
#include "game/cameras/SetCameraPriorityAfter.h"

#include "engine/camera/components/VirtualCamera.h"

namespace Zemra {

void SetCameraPriorityAfter::start() {
    startRoutine(SetPriorityLater());
}

engine::Routine SetCameraPriorityAfter::SetPriorityLater() {
    co_await engine::WaitSeconds{_after};
    if (auto* vcam = getComponent<engine::VirtualCamera>()) vcam->priority = _priority;
}

} // namespace Zemra
