/*
 * Offers the level's items and the state of the run, both computed afresh at each call. Read goes
 * through a temporary TrackMemory and so searches the whole world every time; a caller that plans
 * often can keep a TrackMemory instead. The stick is derived from the player's pieces folder,
 * whose child count is the number of pieces.
 */
#include "game/autoplay/TrackReader.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/autoplay/TrackMemory.h"
#include "game/core/GameStateMachine.h"
#include "game/core/LoseState.h"
#include "game/core/WinState.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerMovement.h"

#include <glm/glm.hpp>

namespace Zemra::Autoplay {

std::vector<TrackItem> TrackReader::Read(const engine::World& world) {
    TrackMemory memory;
    memory.Remember(world);
    return memory.Items();
}

std::optional<TrackReader::Run> TrackReader::ReadRun(const engine::World& world) {
    auto* player = world.findFirst<Gameplay::Player>();
    if (!player) return std::nullopt;
    return ReadRun(*player, world.findFirst<GameStateMachine>());
}

TrackReader::Run TrackReader::ReadRun(const Gameplay::Player& playerRef, const GameStateMachine* gsm) {
    const Gameplay::Player* player = &playerRef;
    Run run;
    const glm::vec3 p = player->transform().position();
    run.state.playerX = p.x;
    run.state.playerZ = p.z;
    run.groundY = p.y;
    const auto* settings = Gameplay::GameplaySettings::Instance();
    if (settings) {
        run.state.pieceLength = settings->player.pieceLength;
        run.state.roadHalfWidth = settings->road.width / 2;
    }
    const engine::Transform* folder = player->PiecesFolder();
    const int pieces = folder ? static_cast<int>(folder->childCount()) : 0;
    run.state.pieces = static_cast<float>(pieces);
    // The folder's origin is taken as the middle of the first piece. A folder 1 m ahead with
    // pieces 1 m long gives 0.5, and three such pieces put the far end 3.5 m ahead.
    if (folder) run.state.stickNear = folder->position().z - p.z - 0.5f * run.state.pieceLength;
    run.stickFarZ = p.z + run.state.stickNear + run.state.pieces * run.state.pieceLength;
    const auto* movement = player->getComponent<Gameplay::PlayerMovement>();
    if (movement) run.state.speed = movement->_forwardSpeed;
    // Even without a state machine, an empty stick, a missing folder or a disabled movement
    // component ends the run.
    run.over =
        pieces == 0 || (gsm && gsm->WasAny<WinState, LoseState>()) || (movement && !movement->enabled());
    run.finished = player->IsFinishCrossed();
    run.steering = !run.over && movement && movement->canHandle;
    return run;
}

} // namespace Zemra::Autoplay
