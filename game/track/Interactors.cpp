/*
 * Filters physics contacts and passes the accepted ones to a reaction. The base hooks compare
 * InteractionType() with their own kind of contact and hand the other object to CheckInteraction,
 * where isObjectInside lets one contact through. The two enter triggers stand apart: they look for
 * a Player on the touching object, not a PlayerCollider.
 */
#include "engine/physics/components/Collider.h"
#include "engine/core/World.h"
#include "game/gameplay/Player.h"
#include "game/track/Finish.h"
#include "game/track/OncePlayerInteractor.h"
#include "game/track/PlayerCollider.h"
#include "game/track/PlayerEnterTriggers.h"
#include "game/track/PlayerOnceTouchDetector.h"

namespace Zemra {

void OnceObjectInteractorBase::OnCollisionEnter(const engine::Collision& collision) {
    auto type = InteractionType();
    if (type == InteractionType::Both || type == InteractionType::Collision) CheckInteraction(*collision.gameObject);
}

void OnceObjectInteractorBase::OnTriggerEnter(engine::Collider& collider) {
    auto type = InteractionType();
    if (type == InteractionType::Both || type == InteractionType::Trigger) CheckInteraction(collider.gameObject());
}

void OncePlayerInteractor::CheckInteraction(engine::SceneObject& other) {
    if (!other.getComponent<PlayerCollider>() || isObjectInside) return;
    // The flag comes first, so a reaction that causes another contact is not re-entered.
    isObjectInside = true;
    // The player comes from a search of the world and can be null, so OnPlayer has to cope with
    // that.
    OnPlayer(engine::World::current().findFirst<Gameplay::Player>());
}

void OnceMultiObjectInteractor::CheckInteraction(engine::SceneObject& other) {
    // A refused object leaves the flag down, so a later one can still be accepted.
    if (isObjectInside || !CanInteract(other)) return;
    isObjectInside = true;
    OnInteract(other);
}

void PlayerOnceTouchDetector::OnPlayer(Gameplay::Player*) {
    if (Detected.hasSubscribers()) Detected.invoke();
}

void DoActionOnPlayerEnter::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().getComponent<Gameplay::Player>() || _playerEntersCount != 0) return;
    // Raised before the action runs, so an entry caused by the action itself stops at the check
    // above.
    _playerEntersCount = 1;
    _action.invoke();
}

// Keeps no count: each entry of the player applies the same state again.
void SetActivityOnPlayerEnter::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().getComponent<Gameplay::Player>()) return;
    if (engine::SceneObject* target = _target.get()) target->setActive(_activityStateOnPlayerEnter);
}

} // namespace Zemra
