/*
 * Scales the particle rate by the player's speed factor on each update and destroys the whole
 * object when the game finishes. The movement component is searched for again while none is held;
 * the particle system is looked up just once, in start().
 */
#include "game/cameras/SpeedWindEffect.h"

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "game/gameplay/PlayerMovement.h"

namespace Zemra {

void SpeedWindEffect::start() {
    _playerMovement = engine::World::current().findFirst<Gameplay::PlayerMovement>();
    _particleSystem = getComponent<engine::ParticleSystem>();
}

void SpeedWindEffect::update() {
    if (!_playerMovement) _playerMovement = engine::World::current().findFirst<Gameplay::PlayerMovement>();
    engine::ParticleSystem* ps = _particleSystem.get();
    Gameplay::PlayerMovement* m = _playerMovement.get();
    // A default rate of 10 at a speed factor of 1.5 gives 15 particles per second.
    if (ps && m) ps->emission.rateOverTime = _defaultRateOverTime * m->speedFactorr;
}

void SpeedWindEffect::OnGameFinish() {
    engine::World::current().destroy(gameObject());
}

} // namespace Zemra
