/*
 * Records progress from a level scene: awake stores the scene's level as the recent one, and a win
 * marks it completed. The recent level goes to the preference store and completion to the save
 * store. Both take their number from Level::LevelNumber, which has already limited it.
 */
#include "game/core/LevelDatabase.h"

#include "engine/core/Errors.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "engine/store/Stores.h"
#include "game/core/Level.h"
#include "game/core/SceneLoader.h"
#include "game/utilities/ZLog.h"

#include <fmt/format.h>

namespace Zemra {

using Utilities::ZLog;

int LevelDatabase::RecentLevel() const {
    const int stored = engine::Stores::preferences().load<int>(RecentLevelKey, 1);
    // The upper end is not checked on reading: with 10 levels a stored 12 is returned as it is,
    // and SceneLoader::LoadLevel then loads level 1.
    if (stored >= 1) return stored;
    engine::Log::error(fmt::format("Preference store: the value under \"{}\" is {}, expected a level number "
                                   "of 1 or more; level 1 is used",
                                   RecentLevelKey, stored));
    return 1;
}

void LevelDatabase::SetRecentLevel(int value) {
    if (value <= 0) {
        engine::Log::error("You try to save recent level less than 1. I will save 1");
        value = 1;
    }
    const int count = SceneLoader::CountOfLevelsInGame();
    if (value > count) {
        engine::Log::error("You try to save recent level higher that levels count. I will save last");
        value = count;
    }
    engine::Stores::preferences().save<int>(RecentLevelKey, value);
}

void LevelDatabase::SaveRecentLevel() {
    const Level* level = Level::Find();
    // Leaving early keeps the stored level as it was, so the main menu can still read it.
    if (!level) return;
    const int number = level->LevelNumber();
    SetRecentLevel(number);
    ZLog::PrintBlue(fmt::format("Recent level: {0} saved.", number));
}

void LevelDatabase::awake() {
    // The base hook binds the state callbacks that lead to OnGameWin; without it a win would not
    // be recorded.
    GameStateMachineUser::awake();
    SaveRecentLevel();
}

void LevelDatabase::OnGameWin() {
    const Level* level = Level::Find();
    if (!level) throw engine::InvalidOperationError("Level db is exists but the level is not! Add a level.");
    const int number = level->LevelNumber();
    _levelCompletionContainer.Set(number, true);
    ZLog::PrintBlue(fmt::format("Level: {0} completion saved.", number));
}

} // namespace Zemra
