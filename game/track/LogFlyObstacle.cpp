/*
 * Makes the player's pieces folder hop when the stick meets a log. The flag isJumpingOnLog spans
 * the hop: OnPlayer raises it before the tween starts and the completion callback lowers it.
 */
#include "game/track/LogFlyObstacle.h"

#include "engine/core/World.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/Player.h"

namespace Zemra {

using Gameplay::GameplaySettings;

void LogFlyObstacle::start() {
    _player = gameObject().world().findFirst<Gameplay::Player>();
}

std::function<void()> LogFlyObstacle::OnFlyFinish(Gameplay::PlayerMovement*) {
    // Captures nothing and finds the player when the hop ends, so a player removed meanwhile is
    // not touched.
    return [] {
        if (engine::World::exists())
            if (auto* p = engine::World::current().findFirst<Gameplay::Player>()) p->isJumpingOnLog = false;
    };
}

void LogFlyObstacle::OnPlayer(Gameplay::Player*) {
    Gameplay::Player* player = _player.get();
    if (!player || player->isJumpingOnLog) return; // a log met during a hop is used up without a hop
    GameplaySettings* s = GameplaySettings::Instance();
    engine::Transform* folder = player->PiecesFolder();
    if (!s || !folder) return;
    player->isJumpingOnLog = true;
    s->player.logFlyJump.toIsZero = true;
    s->player.logFlyJump.Play(*folder).setRelative().onComplete(OnFlyFinish());
}

} // namespace Zemra
