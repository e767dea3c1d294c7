#include "game/track/TrackValidators.h"

#include "engine/core/World.h"
#include "engine/scene/Scenes.h"
#include "game/core/CoreSettings.h"
#include "game/core/LevelScenes.h"
#include "game/track/Finish.h"

namespace Zemra::Gameplay {

std::vector<std::string> CheckLevelTrack(const std::string& sceneName, engine::World& world) {
    std::vector<std::string> errors;
    if (!ParseLevelNumber(sceneName, CoreSettingsOrDefaults().levelScenePrefix)) return errors;
    const std::string file = "scenes/" + sceneName + ".json: ";
    auto finishes = world.findAll<Finish>(true);
    if (finishes.size() != 1)
        errors.push_back(file + "the level holds " + std::to_string(finishes.size()) +
                         " Finish components; exactly one is expected");
    return errors;
}

void RegisterTrackValidators() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Scenes::addValidator(&CheckLevelTrack);
}

} // namespace Zemra::Gameplay
