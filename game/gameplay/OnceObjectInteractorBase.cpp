/*
 * Sends collision and trigger entries to the same CheckInteraction, filtered by the
 * InteractionType the subclass reports; testing and setting isObjectInside is left to the
 * CheckInteraction override.
 */
#include "game/gameplay/OnceObjectInteractorBase.h"

namespace Zemra {

void OnceObjectInteractorBase::OnCollisionEnter(const engine::Collision& collision) {
    auto type = InteractionType();
    if (type == InteractionType::Both || type == InteractionType::Collision)
        CheckInteraction(*collision.gameObject);
}

void OnceObjectInteractorBase::OnTriggerEnter(engine::Collider& collider) {
    auto type = InteractionType();
    if (type == InteractionType::Both || type == InteractionType::Trigger)
        CheckInteraction(collider.gameObject());
}

} // namespace Zemra
