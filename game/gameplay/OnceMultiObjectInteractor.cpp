/*
 * Passes the first object that CanInteract accepts to OnInteract; refused objects leave the flag
 * clear.
 */
#include "game/gameplay/OnceMultiObjectInteractor.h"

namespace Zemra {

void OnceMultiObjectInteractor::CheckInteraction(engine::SceneObject& other) {
    if (isObjectInside || !CanInteract(other)) return;
    isObjectInside = true;
    OnInteract(other);
}

} // namespace Zemra
