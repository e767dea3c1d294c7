#pragma once

namespace engine {
class SceneObject;
}

namespace Zemra::Gameplay {

/// An item that a picker collects by touching it.
class ICollectable {
  public:
    virtual ~ICollectable() = default;
    /// @return true once the item has been picked
    virtual bool IsPicked() const = 0;
    /// Pick the item for owner (the picker's object).
    virtual void Pick(engine::SceneObject& owner) = 0;
};

} // namespace Zemra::Gameplay
