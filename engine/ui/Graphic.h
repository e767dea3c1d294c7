#pragma once
// Base of everything the UI draws: a colour (with alpha) and whether the pointer can hit it.

#include "engine/core/Component.h"
#include "engine/render/Draw2D.h"

#include <glm/glm.hpp>

namespace engine {

class UiBuilder;

/// A drawn UI element. Fading a UI element is a tween of its colour's alpha.
class Graphic : public Component {
  public:
    glm::vec4 color{1, 1, 1, 1};         ///< RGBA, 0..1; multiplies what the element draws
    bool raycastTarget = true;           ///< the pointer's events can land on it
    bool raycastWhenTransparent = false; ///< it takes hits even while its drawn alpha is 0

    /// @return the colour's alpha
    float alpha() const { return color.a; }
    /// Set the colour's alpha (not clamped).
    void setAlpha(float a) { color.a = a; }
    /// @return false: a UI element needs no per-frame tick
    bool wantsTicks() const override { return false; }

    // drawing, called by the UI system for the element's laid-out rectangle
    /// Add this graphic's quads. `alpha` is the product of the canvas groups above it; `scale` turns
    /// reference pixels into screen pixels. The base draws nothing.
    virtual void populate(UiBuilder& out, const Rect& rect, float alpha, float scale) const {}
    /// @return true when a screen point inside the rectangle lies on what the graphic draws (rounded
    /// corners are cut off); the base takes the whole rectangle
    virtual bool hits(glm::vec2 point, const Rect& rect, float scale) const { return true; }
    /// @return false for graphics that the canvas layout does not place (world-space text)
    virtual bool onCanvas() const { return true; }
};

} // namespace engine
