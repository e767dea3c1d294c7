#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace Zemra {

/// Shows one random object of a set and hides the others.
class ObjectSwitcher : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> _targets;

    void onEnable() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
