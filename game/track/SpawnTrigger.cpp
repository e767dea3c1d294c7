/*
 * Passes a spawn request on to the ISpawner found on the same object.
 */
#include "game/track/SpawnTrigger.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"

namespace Zemra::Gameplay {

ISpawner* SpawnTrigger::Spawner() {
    // A failed lookup is not remembered, so a spawner added later is found on the next call.
    if (!_spawner) _spawner = gameObject().getComponent<ISpawner>();
    return _spawner;
}

engine::SceneObject& SpawnTrigger::Trigger() {
    ISpawner* spawner = Spawner();
    if (!spawner)
        throw engine::InvalidOperationError("The spawn trigger on \"" + gameObject().name() +
                                            "\" has no spawner on its object");
    return spawner->Spawn();
}

} // namespace Zemra::Gameplay
