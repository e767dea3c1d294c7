/*
 * Finds a folder object by name, or makes one under a suffixed name that later calls look for.
 */
#include "game/core/TransformFolders.h"

#include "engine/core/World.h"
#include "game/core/CreatedAtRuntime.h"

namespace Zemra {

engine::Transform& TransformFolders::Get(const std::string& name) {
    engine::World& world = engine::World::current();
    // An object with the plain name takes precedence over a folder made earlier.
    if (engine::SceneObject* placed = world.findObject(name)) return placed->transform();
    const std::string folderName = name + std::string(CreatedAtRuntimeSuffix);
    if (engine::SceneObject* made = world.findObject(folderName)) return made->transform();
    return world.createObject(folderName).transform();
}

} // namespace Zemra
