#pragma once
// Spawns copies of one of a list of object templates.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/track/ISpawner.h"

#include <vector>

namespace Zemra {

class TemplateSpawner : public engine::Component, public Gameplay::ISpawner {
  public:
    std::vector<engine::TemplateRef> _templates; ///< the templates to choose from

    /// Instantiate a random template of the list at the spawner's position, unturned, under the spawner.
    /// Throws the empty-list error of EnumerableSugar::GetRandomElement for an empty list (nothing is
    /// spawned), and InvalidOperationError when the template cannot be instantiated (its errors logged).
    engine::SceneObject& Spawn() override;

    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
