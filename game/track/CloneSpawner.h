#pragma once
// Spawns copies of its own children, taken on its first frame.

#include "engine/core/Component.h"
#include "game/track/ISpawner.h"

#include <vector>

namespace Zemra::Gameplay {

class CloneSpawner : public engine::Component, public ISpawner {
  public:
    /// First-frame hook: takes the children in order. Throws InvalidOperationError "No children in
    /// spawner!" without children; the list stays empty.
    void start() override;
    /// Copy a random child of the list at the spawner's position, unturned, under the spawner. Throws the
    /// empty-list error of EnumerableSugar::GetRandomElement while the list is empty; nothing is spawned.
    engine::SceneObject& Spawn() override;
    /// @return the children taken on the first frame
    const std::vector<engine::Ref<engine::SceneObject>>& Templates() const { return _templates; }

    bool wantsTicks() const override { return false; }

  private:
    std::vector<engine::Ref<engine::SceneObject>> _templates;
};

} // namespace Zemra::Gameplay
