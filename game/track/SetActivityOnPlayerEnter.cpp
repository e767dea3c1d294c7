/*
 * Sets the target's active state when a collider whose own object carries Player enters; other
 * colliders and an empty target change nothing.
 */
#include "game/track/SetActivityOnPlayerEnter.h"

#include "engine/physics/components/Collider.h"
#include "game/gameplay/Player.h"

namespace Zemra {

void SetActivityOnPlayerEnter::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().getComponent<Gameplay::Player>()) return;
    if (engine::SceneObject* target = _target.get()) target->setActive(_activityStateOnPlayerEnter);
}

} // namespace Zemra
