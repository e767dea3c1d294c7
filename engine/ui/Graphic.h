#pragma once
// Base of everything the UI draws: a colour (with alpha) and whether the pointer can hit it.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

/// A drawn UI element. Fading a UI element is a tween of its colour's alpha.
class Graphic : public Component {
  public:
    glm::vec4 color{1, 1, 1, 1}; ///< RGBA, 0..1; multiplies what the element draws
    bool raycastTarget = true;   ///< the pointer's events can land on it

    /// @return the colour's alpha
    float alpha() const { return color.a; }
    /// Set the colour's alpha (not clamped).
    void setAlpha(float a) { color.a = a; }
    /// @return false: a UI element needs no per-frame tick
    bool wantsTicks() const override { return false; }
};

} // namespace engine
