/*
 * Passes a click on as a level load; without a SceneLoader, nothing is loaded.
 */
#include "game/ui/LoadLevelOnClick.h"

#include "game/core/FindLazy.h"
#include "game/core/SceneLoader.h"

namespace Zemra::UI {

void LoadLevelOnClick::OnClick() {
    if (SceneLoader* loader = RequireLazy<SceneLoader>(*this)) loader->LoadLevel(levelNumber);
}

} // namespace Zemra::UI
