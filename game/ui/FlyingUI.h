#pragma once

#include "engine/core/Component.h"
#include "game/animation/Scale.h"

#include <glm/glm.hpp>

namespace Zemra {

/// A money icon on the HUD canvas: it grows in, flies to the money counter (FlyingUITarget), and adds a
/// random amount of money when it lands.
class FlyingUI : public engine::Component {
  public:
    AnimationSettings::Scale _scale; ///< played on the icon; its duration and easing also time the flight
    glm::vec2 _amount{1.0f, 1.0f};   ///< money per icon, drawn as a whole number from this range

    void start() override;
    bool wantsTicks() const override { return false; }

    /// @return where a UI element sits on its canvas: its laid-out centre in the canvas's reference
    /// pixels from the canvas's bottom-left (0, 0 before the first layout)
    static glm::vec2 CanvasPoint(const engine::SceneObject& element);
};

} // namespace Zemra
