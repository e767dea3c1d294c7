/*
 * Passes the first entry of an object with Player on to the action list.
 */
#include "game/track/DoActionOnPlayerEnter.h"

#include "engine/physics/components/Collider.h"
#include "game/gameplay/Player.h"

namespace Zemra {

void DoActionOnPlayerEnter::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().getComponent<Gameplay::Player>() || _playerEntersCount != 0) return;
    // Counted before the action runs, so an entry it causes is ignored.
    _playerEntersCount = 1;
    _action.invoke();
}

} // namespace Zemra
