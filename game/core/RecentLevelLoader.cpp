/*
 * Starts play by loading the stored recent level; without both services nothing is loaded, and
 * LoadLevel deals with a number out of range.
 */
#include "game/core/RecentLevelLoader.h"

#include "game/core/FindLazy.h"
#include "game/core/LevelDatabase.h"
#include "game/core/SceneLoader.h"

namespace Zemra {

void RecentLevelLoader::start() {
    SceneLoader* loader = RequireLazy<SceneLoader>(*this);
    LevelDatabase* database = RequireLazy<LevelDatabase>(*this);
    if (loader && database) loader->LoadLevel(database->RecentLevel());
}

} // namespace Zemra
