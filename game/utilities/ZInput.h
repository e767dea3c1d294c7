#pragma once
// The one place where gameplay asks about the primary pointer (left mouse button or first touch).

namespace Zemra::Utilities {

class ZInput {
  public:
    /// The pointer button that every query uses.
    static constexpr int MouseLeftButtonID = 0;
    /// When false, the three button queries answer false.
    static inline bool isInputOn = true;

    /// @return true while the pointer is held this frame
    static bool IsMousePressing();
    /// @return true in the frame the pointer went down
    static bool IsMousePressed();
    /// @return true in the frame the pointer went up
    static bool IsMouseReleased();
    /// @return true when the pointer is over a UI element that accepts it (ignores isInputOn)
    static bool IsMouseOverUIElement();
    /// Set by the UI toolkit: answers whether a screen point is over one of its elements.
    static inline bool (*uiHitTest)(float x, float y) = nullptr;
};

} // namespace Zemra::Utilities
