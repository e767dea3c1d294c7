#pragma once

namespace engine {
class SceneObject;
}

namespace Zemra::Gameplay {

/// Creates scene objects on request.
class ISpawner {
  public:
    virtual ~ISpawner() = default;
    /// @return the spawned object
    virtual engine::SceneObject& Spawn() = 0;
};

} // namespace Zemra::Gameplay
