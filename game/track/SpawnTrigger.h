#pragma once
// Asks the spawner on its own object for an object.

#include "engine/core/Component.h"
#include "game/track/ISpawner.h"

namespace Zemra::Gameplay {

class SpawnTrigger : public engine::Component {
  public:
    /// Spawn once now. @return the spawned object; throws InvalidOperationError when the object carries
    /// no spawner, and whatever the spawner throws
    engine::SceneObject& Trigger();
    bool wantsTicks() const override { return false; }

  protected:
    /// @return the spawner on the own object, looked up once and kept; null when there is none
    ISpawner* Spawner();

  private:
    ISpawner* _spawner = nullptr; ///< on the same object, so it lives as long as this trigger
};

} // namespace Zemra::Gameplay
