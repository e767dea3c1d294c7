#pragma once
// The root of a screen of UI: its elements are laid out in reference pixels scaled to the screen.

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace engine {

/// A screen-space canvas. Its children's rectangles are laid out in a space of referenceResolution
/// pixels scaled to the screen: matchWidthOrHeight 0 keeps the reference width, 1 the reference height,
/// values between blend the two on a logarithmic scale (0.5 is their geometric mean). Canvases draw in
/// sortingOrder (ties: creation order), the elements of one canvas in hierarchy order, after the 3D scene.
class Canvas : public Component {
  public:
    glm::vec2 referenceResolution{540.0f, 960.0f};
    float matchWidthOrHeight = 0.0f; ///< 0 width .. 1 height
    int sortingOrder = 0;

    /// @return reference pixels to screen pixels for a screen of that size (1 for an empty screen or
    /// reference)
    static float scaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight);
    /// @return this canvas's factor for a screen of that size
    float scaleFactor(glm::vec2 screen) const {
        return scaleFactor(screen, referenceResolution, matchWidthOrHeight);
    }

    bool wantsTicks() const override { return false; }
};

} // namespace engine
