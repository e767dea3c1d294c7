/*
 * Checks a level and the shared gameplay settings for mistakes that would spoil a run, and returns
 * them as messages. RegisterGameplayValidators hands CheckLevelForRun to the engine's scenes; the
 * check goes through the player, the tutorial, the road colliders and settings, and last the
 * camera. Problems are collected rather than thrown, so one pass can report several, and later
 * parts test the pointers that earlier parts may have left null.
 */
#include "game/gameplay/GameplayValidators.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/components/Collider.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Screen.h"
#include "engine/scene/Scenes.h"
#include "game/core/CoreSettings.h"
#include "game/core/LevelScenes.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerCollider.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/gameplay/Tutorial.h"

#include <cmath>

#include <fmt/format.h>

namespace Zemra::Gameplay {

namespace {
bool nearlyIdentity(const engine::Transform& t) {
    glm::quat q = t.rotation();
    glm::vec3 s = t.lossyScale();
    return std::abs(std::abs(q.w) - 1.0f) < 1e-4f && glm::length(s - glm::vec3(1)) < 1e-4f;
}
} // namespace

std::vector<std::string> CheckLevelForRun(const std::string& sceneName, engine::World& world) {
    std::vector<std::string> errors;
    // A scene whose name does not parse as a level is not checked at all; its empty list means
    // "not a level", not "no mistakes".
    if (!ParseLevelNumber(sceneName, CoreSettingsOrDefaults().levelScenePrefix)) return errors;
    const std::string file = "scenes/" + sceneName + ".json: ";
    // For problems in the scene file only. Errors in the settings asset are pushed directly below,
    // with the asset's name in front instead.
    auto fail = [&](const std::string& what) { errors.push_back(file + what); };

    auto players = world.findAll<Player>(true);
    if (players.size() != 1) {
        fail("the level holds " + std::to_string(players.size()) +
             " Player components; exactly one is expected");
    }
    // With several players the count is reported and the first one is still examined. With none,
    // the player checks and the camera's view check are skipped.
    Player* player = players.empty() ? nullptr : players.front();
    if (player) {
        // The chain stops at the first problem, and its order matters: child(0) is read only once
        // the folder is known to exist and to have a child. A folder with two pieces whose first
        // is scaled reports just the scale until that is corrected.
        engine::Transform* folder = player->PiecesFolder();
        if (!folder)
            fail("the Player on \"" + player->gameObject().name() + "\" has no _piecesFolder");
        else if (folder->childCount() == 0)
            fail("the pieces folder \"" + folder->gameObject().name() +
                 "\" is empty; its first child must be the starting piece");
        else if (!folder->child(0).gameObject().getComponent<PlayerCollider>())
            fail("the starting piece \"" + folder->child(0).gameObject().name() +
                 "\" (first child of the pieces folder) has no PlayerCollider");
        else if (glm::length(folder->child(0).localScale() - glm::vec3(1)) > 1e-4f)
            fail("the starting piece \"" + folder->child(0).gameObject().name() +
                 "\" is scaled; expected an unscaled piece with its mesh on a scaled child, so that "
                 "riders on the stick keep their shape");
        else if (folder->childCount() > 1)
            fail("the pieces folder \"" + folder->gameObject().name() + "\" holds " +
                 std::to_string(folder->childCount()) +
                 " pieces; it must hold only the starting piece (pieces join the stick during the run)");
        // A player without a parent passes. The parent's position is not tested, so it may be
        // moved, just not turned or scaled.
        if (engine::Transform* parent = player->transform().parent(); parent && !nearlyIdentity(*parent))
            fail("the player's parent \"" + parent->gameObject().name() +
                 "\" is rotated or scaled; steering needs an unrotated, unscaled parent");
        if (!player->getComponent<PlayerMovement>()) fail("the Player's object has no PlayerMovement");
    }
    bool tutorial = false;
    // A Tutorial that is disabled, or sits under an inactive object, does not count.
    for (Tutorial* t : world.findAll<Tutorial>(true))
        tutorial |= t->enabled() && t->gameObject().activeInHierarchy();
    if (!tutorial) fail("no active Tutorial: nothing would start the run");

    // Road colliders on the ground layer.
    // Without the settings (their error is already logged) nothing here can be judged.
    GameplaySettings* s = GameplaySettings::Instance();
    if (s) {
        int roads = 0;
        // One solid collider on any layer of the mask is enough. Triggers are left out, so a level
        // with only trigger volumes there is reported.
        for (engine::Collider* c : world.findAll<engine::Collider>(true))
            if (!c->isTrigger && s->player.groundLayer.contains(c->gameObject().layer())) ++roads;
        if (roads == 0) fail("no solid collider on the ground layer: the steering ray would find no road");
        // Values of the settings asset that would break every run.
        const std::string asset = "resources/GameplaySettings.json: ";
        const float recovery = s->player.meltRecoverySpeedFactor;
        // Written as a negated range so that NaN, which fails every comparison, is reported too. A
        // factor of 0.5 takes a depth of 1 to 0.5 and then 0.25 in two frames, while 1 would keep
        // it at 1 forever.
        if (!(recovery >= 0 && recovery < 1))
            errors.push_back(asset +
                             fmt::format("player.meltRecoverySpeedFactor: expected a number from 0 to "
                                         "below 1 (the share of a sunk piece's depth kept each "
                                         "frame), found {}; a sunk piece would never rise",
                                         recovery));
        if (!(s->obstacles.crashTimeScale > 0))
            errors.push_back(asset + fmt::format("obstacles.crashTimeScale: expected a time scale above 0 "
                                                 "(the game's speed while an obstacle throws a "
                                                 "passenger), found {}; the game would stand still",
                                                 s->obstacles.crashTimeScale));
        if (s->passengers.thrownPassengers.value == 0)
            errors.push_back(asset + "passengers.thrownPassengers: expected a layer mask naming at least one "
                                     "layer (where thrown passengers go), found none");
        // The isfinite test is needed as well, because infinity is above 0 and would pass the
        // comparison.
        if (!(s->passengers.thrownSleepSpeed > 0) || !std::isfinite(s->passengers.thrownSleepSpeed))
            errors.push_back(asset + fmt::format("passengers.thrownSleepSpeed: expected a speed above 0 (m/s "
                                                 "below which a thrown passenger's limbs rest), found {}",
                                                 s->passengers.thrownSleepSpeed));
        if (!(s->passengers.thrownSleepTime > 0) || !std::isfinite(s->passengers.thrownSleepTime))
            errors.push_back(asset +
                             fmt::format("passengers.thrownSleepTime: expected a time above 0 (seconds "
                                         "of rest before a thrown passenger sleeps), found {}",
                                         s->passengers.thrownSleepTime));
        // Unlike the two values above, 0 is valid here, so only negative counts are reported.
        if (s->passengers.thrownSolverIterations < 0)
            errors.push_back(asset + fmt::format("passengers.thrownSolverIterations: expected 0 (the physics "
                                                 "world's count) or more solver passes, found {}",
                                                 s->passengers.thrownSolverIterations));
        if (!(s->road.width > 0))
            errors.push_back(asset + fmt::format("road.width: expected a width above 0, found {}; the player "
                                                 "could not steer",
                                                 s->road.width));
    }

    // A camera that sees the road under the player.
    engine::Camera* camera = nullptr;
    // The first active camera found is the one judged; any others are not looked at.
    for (engine::Camera* c : world.findAll<engine::Camera>(true))
        if (c->enabled() && c->gameObject().activeInHierarchy()) {
            camera = c;
            break;
        }
    if (!camera)
        fail("no active camera");
    else if (player) {
        // Tests a single point at height 0, five units further along z than the player: for a
        // player at (1, 2, 10) it is (1, 0, 15).
        glm::vec3 p = player->transform().position();
        glm::vec3 screen = camera->worldToScreenPoint({p.x, 0, p.z + 5});
        glm::vec2 size = engine::Screen::size();
        // The z test comes first because a point behind the camera can still project to x and y
        // inside the screen. Points exactly on the screen's edge count as seen.
        if (!(screen.z > 0 && screen.x >= 0 && screen.x <= size.x && screen.y >= 0 && screen.y <= size.y))
            fail("the camera \"" + camera->gameObject().name() +
                 "\" does not see the road in front of the player");
    }
    return errors;
}

// Repeated calls add the validator once; a second entry would report every error twice.
void RegisterGameplayValidators() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Scenes::addValidator(&CheckLevelForRun);
}

} // namespace Zemra::Gameplay
