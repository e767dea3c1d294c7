/*
 * Passes the melting speed to the player found at start, once for each reported contact whose
 * object has a PlayerCollider; other contacts are ignored.
 */
#include "game/track/Melter.h"

#include "engine/core/World.h"
#include "engine/physics/components/Collider.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerCollider.h"

namespace Zemra {

void Melter::start() {
    _player = gameObject().world().findFirst<Gameplay::Player>();
}

void Melter::onTriggerStay(engine::Collider& other) {
    if (!other.gameObject().getComponent<PlayerCollider>()) return;
    if (Gameplay::Player* p = _player.get()) p->Melt(_meltSpeed);
}

} // namespace Zemra
