/*
 * Turns a pick into healing by passing the points to the Health on the picker's own object; a
 * picker without one only causes a log entry.
 */
#include "game/track/InstantCureBonus.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/health/Health.h"

namespace Zemra {

void InstantCureBonus::OnPick(engine::SceneObject& owner) {
    auto* health = owner.getComponent<Gameplay::Health>();
    if (!health) {
        engine::Log::error("A cure bonus was picked by \"" + owner.name() +
                           "\", which has no Health; nothing is healed");
        return;
    }
    health->Heal(_healPoints);
}

} // namespace Zemra
