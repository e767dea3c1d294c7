/*
 * Checks the track objects of a freshly read level scene and collects one message per fault.
 * CheckLevelTrack filters out scenes whose name gives no level number, counts the Finish
 * components and then hands the same error list to CheckRoofRails, which appends to it.
 * RegisterTrackValidators hooks CheckLevelTrack into scene loading.
 */
#include "game/track/TrackValidators.h"

#include "engine/core/World.h"
#include "engine/scene/Scenes.h"
#include "game/core/CoreSettings.h"
#include "game/core/LevelScenes.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/track/Finish.h"
#include "game/track/RoofRail.h"

#include <cmath>

namespace Zemra::Gameplay {

void CheckRoofRails(const std::string& file, engine::World& world, std::vector<std::string>& errors) {
    GameplaySettings* s = GameplaySettings::Instance();
    // Falls back to 1 m without settings or with a piece length of zero or less, so the division
    // below never has a zero divisor.
    const float pieceLength = s && s->player.pieceLength > 0 ? s->player.pieceLength : 1.0f;
    for (RoofRail* rail : world.findAll<RoofRail>(true)) {
        const std::string at = file + "the roof rail \"" + rail->gameObject().name() + "\" ";
        if (!rail->_playerEnterDetector) errors.push_back(at + "has no _playerEnterDetector");
        if (!rail->_playerFinishDetector) errors.push_back(at + "has no _playerFinishDetector");
        int rails = 0;
        for (const auto& r : rail->_rails)
            rails += r ? 1 : 0;
        // Two set entries in a list of exactly two are required. The code below dereferences both,
        // so a rail that fails here skips its remaining checks.
        if (rails < 2 || rail->_rails.size() != 2) {
            errors.push_back(at + "needs its two rails in _rails, found " + std::to_string(rails));
            continue;
        }
        const float pieces = rail->_distance / pieceLength;
        // The tolerance is a thousandth of a piece. With pieces of 1.5 m, a distance of 6 gives 4
        // and passes, while 6.2 gives about 4.13 and is reported.
        if (rail->_distance <= 0 || std::abs(pieces - std::round(pieces)) > 1e-3f)
            errors.push_back(at + "has _distance " + std::to_string(rail->_distance) +
                             "; a whole number of pieces of " + std::to_string(pieceLength) +
                             " m is expected");
        // The jump on places the character relative to world X 0, so the pair must be centred there.
        const float x = rail->transform().position().x;
        const float left = rail->_rails[0]->transform().position().x,
                    right = rail->_rails[1]->transform().position().x;
        const float half = rail->_distance / 2;
        // Entry 0 must be the left rail: a distance of 3 expects it at -1.5 and entry 1 at 1.5,
        // each within 1 cm. A swapped pair is therefore reported too.
        if (std::abs(x) > 0.01f || std::abs(left + half) > 0.01f || std::abs(right - half) > 0.01f)
            errors.push_back(at + "is not centred on world X 0: rails at X " + std::to_string(left) +
                             " and " + std::to_string(right) + ", expected -" + std::to_string(half) +
                             " and " + std::to_string(half));
    }
}

std::vector<std::string> CheckLevelTrack(const std::string& sceneName, engine::World& world) {
    std::vector<std::string> errors;
    if (!ParseLevelNumber(sceneName, CoreSettingsOrDefaults().levelScenePrefix)) return errors;
    const std::string file = "scenes/" + sceneName + ".json: ";
    auto finishes = world.findAll<Finish>(true);
    if (finishes.size() != 1)
        errors.push_back(file + "the level holds " + std::to_string(finishes.size()) +
                         " Finish components; exactly one is expected");
    CheckRoofRails(file, world, errors);
    return errors;
}

void RegisterTrackValidators() {
    // The flag survives between calls, so only the first one registers the validator.
    static bool done = false;
    if (done) return;
    done = true;
    engine::Scenes::addValidator(&CheckLevelTrack);
}

} // namespace Zemra::Gameplay
