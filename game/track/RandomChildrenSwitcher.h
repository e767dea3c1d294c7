#pragma once
// Leaves one random child of an object switched on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Zemra {

class RandomChildrenSwitcher : public engine::Component {
  public:
    /// @return the child left active (empty before the first frame)
    engine::SceneObject* ActiveObject() const { return _activeObject.get(); }

    /// First-frame hook: switches every child off, then one random child on. Throws the empty-list error
    /// of EnumerableSugar::GetRandomElement without children.
    void start() override;
    bool wantsTicks() const override { return false; }

  private:
    engine::Ref<engine::SceneObject> _activeObject;
};

} // namespace Zemra
