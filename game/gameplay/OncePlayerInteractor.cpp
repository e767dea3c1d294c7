#include "game/gameplay/OncePlayerInteractor.h"

#include "engine/core/World.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerCollider.h"

namespace Zemra {

void OncePlayerInteractor::CheckInteraction(engine::SceneObject& other) {
    if (!other.getComponent<PlayerCollider>() || isObjectInside) return;
    // The flag comes first, so a reaction that causes another contact is not re-entered.
    isObjectInside = true;
    OnPlayer(gameObject().world().findFirst<Gameplay::Player>());
}

} // namespace Zemra
