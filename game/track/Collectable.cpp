/*
 * Lets an item be picked once, then schedules its end and runs its own effect.
 */
#include "game/track/Collectable.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "game/health/HealthSugar.h"

namespace Zemra::Gameplay {

void Collectable::Pick(engine::SceneObject& owner) {
    if (_isPicked) throw engine::InvalidOperationError("Already picked!");
    // Set before OnPick, so a second Pick from inside it throws.
    _isPicked = true;
    if (_lifeTimeAfterPick >= 0)
        Utilities::HealthSugar::KillSelf(engine::Ref<engine::SceneObject>(&gameObject()), _lifeTimeAfterPick,
                                         false);
    OnPick(owner);
}

} // namespace Zemra::Gameplay
