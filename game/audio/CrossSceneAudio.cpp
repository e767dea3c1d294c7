/*
 * Settles at creation which instance survives, by counting those in the world.
 */
#include "game/audio/CrossSceneAudio.h"

#include "engine/core/World.h"

namespace Zemra::Audio {

bool CrossSceneAudio::RemoveDuplicates() {
    engine::World& world = engine::World::current();
    // The count includes this copy, so 1 means it is alone.
    if (world.findAll<CrossSceneAudio>(true).size() <= 1) return false;
    world.destroy(gameObject());
    return true;
}

void CrossSceneAudio::awake() {
    if (RemoveDuplicates()) return;
    engine::World::current().dontDestroyOnLoad(transform().root().gameObject());
}

} // namespace Zemra::Audio
