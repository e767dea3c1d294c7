/*
 * Instantiates one random template from the list as a child of the spawner.
 */
#include "game/track/TemplateSpawner.h"

#include "engine/core/Errors.h"
#include "engine/core/Transform.h"
#include "engine/scene/Template.h"
#include "game/utilities/EnumerableSugar.h"

namespace Zemra {

engine::SceneObject& TemplateSpawner::Spawn() {
    const engine::TemplateRef& chosen = Utilities::EnumerableSugar::GetRandomElement(_templates);
    engine::SceneObject* copy =
        engine::instantiate(chosen, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &transform());
    if (!copy)
        throw engine::InvalidOperationError("The template \"" + chosen.name + "\" could not be spawned");
    // Position and rotation are set in world space after parenting, so the copy stands at the
    // spawner with no world rotation, even when the spawner itself is turned.
    copy->transform().setPosition(transform().position());
    copy->transform().setRotation(glm::quat(1, 0, 0, 0));
    return *copy;
}

} // namespace Zemra
