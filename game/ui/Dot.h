#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace Zemra {

/// One indicator of a row: an "on" body and an "off" body.
class Dot : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> _onBody, _offBody;

    /// Show the matching body; after the first 0.1 s of game time, punch it.
    void SetIsFilled(bool value);

    void start() override;
    bool wantsTicks() const override { return false; }

  private:
    float _timeSinceStart = 0.0f;
};

} // namespace Zemra
