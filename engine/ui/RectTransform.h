#pragma once
// The rectangle of a UI element: where it sits in its parent's rectangle.

#include "engine/core/Component.h"
#include "engine/render/Draw2D.h"

#include <glm/vec2.hpp>

namespace engine {

/// Anchors are fractions of the parent's rectangle (0, 0 its bottom-left, 1, 1 its top-right); the pivot is
/// a fraction of the own rectangle. With both anchors at one point the rectangle is sizeDelta big and its
/// pivot sits anchoredPosition away from that point; with anchors apart, the rectangle stretches between
/// them and sizeDelta adds to that size. Units are the canvas's reference pixels; the object's local scale
/// (x, y) scales the element and its children about the pivot, and its local position (x, y) adds to
/// anchoredPosition (so that position tweens move UI elements).
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    /// @return the rectangle inside a parent rectangle, both in the parent's units (scale not applied)
    Rect placeIn(const Rect& parent) const;
    /// @return the rectangle on the screen, drawable pixels, as the UI system laid it out last (empty
    /// before the first layout or while the element is not under an active canvas)
    const Rect& screenRect() const { return screenRect_; }
    /// Set by the UI system's layout.
    void setScreenRect(const Rect& rect) { screenRect_ = rect; }

    bool wantsTicks() const override { return false; }

  private:
    Rect screenRect_;
};

} // namespace engine
