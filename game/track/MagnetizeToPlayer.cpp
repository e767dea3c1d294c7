/*
 * Pulls an item to the player with a step that grows every frame. A trigger contact or a direct
 * call sets the step, update() enlarges it and moves the item, and arrival sets it back to 0,
 * which is also the idle state.
 */
#include "game/track/MagnetizeToPlayer.h"

#include "engine/core/World.h"
#include "engine/physics/components/Collider.h"
#include "game/gameplay/Player.h"
#include "game/utilities/GameplaySugar.h"

namespace Zemra::Gameplay {

void MagnetizeToPlayer::start() {
    if (Player* p = engine::World::current().findFirst<Player>()) _player = &p->transform();
}

void MagnetizeToPlayer::StartMagnetize() {
    _magnetForceFactor = magnetStartForce;
}

// Entering again during a pull drops the step back to its start value.
void MagnetizeToPlayer::onTriggerEnter(engine::Collider& other) {
    if (Utilities::GameplaySugar::Is<Player>(other)) StartMagnetize();
}

void MagnetizeToPlayer::update() {
    if (_magnetForceFactor == 0) return;
    engine::Transform* player = _player.get();
    if (!player) return;
    // Growth comes before the move: with the defaults 0.1 and 1.01 the first step is 0.101 and the
    // second 0.10201.
    _magnetForceFactor *= magnetForceIncrease;
    const glm::vec3 own = transform().position();
    const glm::vec3 target = player->position();
    const glm::vec3 toPlayer = target - own;
    const float distance = glm::length(toPlayer);
    if (distance <= _magnetForceFactor) {
        // Arrived: snap onto the player and stop, instead of stepping past it (or dividing by zero).
        _magnetForce = toPlayer;
        transform().setPosition(target);
        _magnetForceFactor = 0;
        return;
    }
    _magnetForce = toPlayer / distance * _magnetForceFactor;
    transform().setPosition(own + _magnetForce);
}

} // namespace Zemra::Gameplay
