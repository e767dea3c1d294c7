/*
 * Deactivates its own object in answer to the run's start.
 */
#include "game/ui/HideOnRun.h"

#include "engine/core/SceneObject.h"

namespace Zemra::UI {

void HideOnRun::OnGameRun() {
    gameObject().setActive(false);
}

} // namespace Zemra::UI
