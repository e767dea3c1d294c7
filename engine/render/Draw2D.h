#pragma once
// Types of the 2D layer that is drawn over the 3D scene (the UI).

#include <glm/vec2.hpp>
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

/// A corner of a UI quad. Four vertices make a quad (corners in the order bottom-left, bottom-right,
/// top-right, top-left); every quad samples the UI atlas, so a run of them is one draw call.
struct UiVertex {
    glm::vec2 position; ///< drawable pixels, origin bottom-left
    glm::vec2 uv;       ///< in the UI atlas
    glm::vec4 color;    ///< multiplies what is sampled
    /// Shapes: this corner's offset from the centre of the shape's full rectangle (x, y) and that
    /// rectangle's half size (z, w), pixels. Glyphs: the distance-field edge (x) and half its soft width (y).
    glm::vec4 shape;
    glm::vec4 radii; ///< shapes: corner radii in pixels, top-left, top-right, bottom-right, bottom-left
    glm::vec2 mode;  ///< x: 0 shape, 1 glyph; y: shapes, the radial fill fraction (1 for none)
};

} // namespace engine
