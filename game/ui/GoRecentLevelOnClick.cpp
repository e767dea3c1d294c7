/*
 * Loads the level that the database gives as recent; the loader and the database must both be
 * found, or nothing is loaded.
 */
#include "game/ui/GoRecentLevelOnClick.h"

#include "game/core/FindLazy.h"
#include "game/core/LevelDatabase.h"
#include "game/core/SceneLoader.h"

namespace Zemra::UI {

void GoRecentLevelOnClick::OnClick() {
    SceneLoader* loader = RequireLazy<SceneLoader>(*this);
    LevelDatabase* levels = RequireLazy<LevelDatabase>(*this);
    if (loader && levels) loader->LoadLevel(levels->RecentLevel());
}

} // namespace Zemra::UI
