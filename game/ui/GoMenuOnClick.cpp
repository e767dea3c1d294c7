/*
 * Forwards the click to the scene loader, or does nothing without one.
 */
#include "game/ui/GoMenuOnClick.h"

#include "game/core/FindLazy.h"
#include "game/core/SceneLoader.h"

namespace Zemra::UI {

void GoMenuOnClick::OnClick() {
    if (SceneLoader* loader = RequireLazy<SceneLoader>(*this)) loader->LoadMainMenu();
}

} // namespace Zemra::UI
