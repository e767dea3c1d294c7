#pragma once
// Types of the 2D layer that is drawn over the 3D scene (the UI).

#include <glm/vec4.hpp>

namespace engine {

/// A rectangle in drawable pixels, origin bottom-left, y up; (x, y) is its bottom-left corner.
struct Rect {
    float x = 0.0f;      ///< left edge
    float y = 0.0f;      ///< bottom edge
    float width = 0.0f;  ///< pixels
    float height = 0.0f; ///< pixels
};

/// Corner radii in pixels; each is clamped to half the shorter side.
struct CornerRadii {
    float topLeft = 0.0f;
    float topRight = 0.0f;
    float bottomRight = 0.0f;
    float bottomLeft = 0.0f;

    /// @return the same radius r (pixels) on every corner
    static CornerRadii all(float r) { return {r, r, r, r}; }
};

/// Which edge (or the middle) of each line the given x position is.
enum class HorizontalAlign { Left, Center, Right };
/// Which line of the text block the given y position is.
enum class VerticalAlign { Top, Middle, Bottom, Baseline /* of the first line */ };

/// Which point of a text block the position passed to drawText() names.
struct TextAlign {
    HorizontalAlign horizontal = HorizontalAlign::Left; ///< which point of each line x names
    VerticalAlign vertical = VerticalAlign::Baseline;   ///< which line of the block y names
};

/// The two packaged fonts: regular and bold.
enum class FontStyle { Regular, Bold };

} // namespace engine
