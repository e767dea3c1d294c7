/*
 * Disables just the virtual camera component, if the object has one, when the game finishes.
 */
#include "game/cameras/PlayerCamera.h"

#include "engine/camera/components/VirtualCamera.h"

namespace Zemra {

void PlayerCamera::OnGameFinish() {
    if (auto* vcam = getComponent<engine::VirtualCamera>()) vcam->setEnabled(false);
}

} // namespace Zemra
