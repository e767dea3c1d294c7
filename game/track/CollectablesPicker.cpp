/*
 * Picks the collectable items that its object touches.
 */
#include "game/track/CollectablesPicker.h"

#include "engine/physics/components/Collider.h"
#include "game/track/ICollectable.h"

namespace Zemra::Gameplay {

void CollectablesPicker::onTriggerEnter(engine::Collider& other) {
    auto* item = other.gameObject().getComponent<ICollectable>();
    // A picked item can linger for its lifetime, and Pick throws on a second call.
    if (!item || item->IsPicked()) return;
    item->Pick(gameObject());
    if (Picked.hasSubscribers()) Picked.invoke(gameObject());
}

} // namespace Zemra::Gameplay
