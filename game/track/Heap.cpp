/*
 * Swaps a touched heap for its debris: the mesh and colliders go off, the movement is told of the
 * crash, and the debris object is switched on.
 */
#include "game/track/Heap.h"

#include "engine/core/World.h"
#include "engine/physics/components/Collider.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/utilities/ActivationSugar.h"

namespace Zemra {

void Heap::OnPlayer(Gameplay::Player*) {
    if (auto* r = getComponent<engine::MeshRenderer>()) r->setEnabled(false);
    // The object may carry several colliders, and one left on would keep making contacts.
    for (auto* c : gameObject().getComponents<engine::Collider>())
        c->setEnabled(false);
    if (auto* m = gameObject().world().findFirst<Gameplay::PlayerMovement>()) m->OnCrashInHeap();
    Utilities::ActivationSugar::On(_debris.get());
}

} // namespace Zemra
