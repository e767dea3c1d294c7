/*
 * Finds the scene's Level and turns its raw number into one the game can use. An unset number is
 * first filled in from the scene's name; after that LevelNumber limits what it returns without
 * changing the field. The upper limit comes from SceneLoader's count and the name prefix from the
 * core settings.
 */
#include "game/core/Level.h"

#include "engine/core/World.h"
#include "game/core/CoreSettings.h"
#include "game/core/LevelScenes.h"
#include "game/core/SceneLoader.h"
#include "game/utilities/ZLog.h"

namespace Zemra {

using Utilities::ZLog;

Level* Level::Find() {
    return engine::World::current().findFirst<Level>();
}

int Level::LevelNumber() const {
    if (_levelNumber <= 0) {
        ZLog::PrintRed("Level number of this level is less than 1! I Will return 1");
        return 1;
    }
    const int count = SceneLoader::CountOfLevelsInGame();
    if (_levelNumber <= count) return _levelNumber;
    ZLog::PrintRed(
        "Level number if this level is more than levels count! I will return number of last level");
    return count;
}

bool Level::IsLast() const {
    return _levelNumber == SceneLoader::CountOfLevelsInGame();
}

std::optional<std::string> Level::FillLevelNumberFromSceneName(const std::string& sceneName) {
    const std::string& prefix = CoreSettingsOrDefaults().levelScenePrefix;
    // Zero counts as set here, so only a negative number is filled in.
    if (_levelNumber >= 0 || !sceneName.starts_with(prefix)) return std::nullopt;
    // With the prefix "Level", "Level12" gives 12, while "Level012" and "LevelX" go on to the
    // fallback of 1 and the returned error.
    if (const std::optional<int> number = ParseLevelNumber(sceneName, prefix)) {
        _levelNumber = *number;
        return std::nullopt;
    }
    _levelNumber = 1;
    ZLog::PrintRed("Can`t parse level number from scene name: " + sceneName + ". I will set it to 1");
    return "the Level has no number and the rest of the scene name after \"" + prefix +
           "\" is not a level number (expected digits from 1 without a leading zero, as in \"" + prefix +
           "1\"); it is set to 1";
}

} // namespace Zemra
