/*
 * Collects its children as templates on the first frame and clones a random one on each Spawn.
 * Copies are parented to the spawner too, but they do not become templates, because only start
 * fills the list.
 */
#include "game/track/CloneSpawner.h"

#include "engine/core/Errors.h"
#include "engine/core/Transform.h"
#include "engine/scene/ObjectSources.h"
#include "game/utilities/EnumerableSugar.h"

namespace Zemra::Gameplay {

void CloneSpawner::start() {
    if (transform().childCount() == 0) throw engine::InvalidOperationError("No children in spawner!");
    for (engine::Transform* child : transform().children())
        _templates.emplace_back(&child->gameObject());
}

engine::SceneObject& CloneSpawner::Spawn() {
    const engine::Ref<engine::SceneObject>& chosen = Utilities::EnumerableSugar::GetRandomElement(_templates);
    // At the spawner's position with no turn of its own, under the spawner.
    engine::SceneObject* copy =
        engine::ObjectSources::clone(*chosen, &transform(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (!copy)
        throw engine::InvalidOperationError("The spawner's child \"" + chosen->name() +
                                            "\" could not be copied");
    // The pose is written again on the finished copy, so it holds whatever clone made of the pose
    // arguments and the parent.
    copy->transform().setPosition(transform().position());
    copy->transform().setRotation(glm::quat(1, 0, 0, 0));
    return *copy;
}

} // namespace Zemra::Gameplay
