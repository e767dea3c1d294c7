#pragma once
// Types of the 2D layer that is drawn over the 3D scene (the UI).

#include <glm/vec4.hpp>

namespace engine {

/// A rectangle in drawable pixels, origin bottom-left, y up; (x, y) is its bottom-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// Corner radii in pixels; each is clamped to half the shorter side.
struct CornerRadii {
    float topLeft = 0.0f;
    float topRight = 0.0f;
    float bottomRight = 0.0f;
    float bottomLeft = 0.0f;

    static CornerRadii all(float r) { return {r, r, r, r}; }
};

enum class HorizontalAlign { Left, Center, Right };
/// Which line of the text block the given y position is.
enum class VerticalAlign { Top, Middle, Bottom, Baseline /* of the first line */ };

struct TextAlign {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Baseline;
};

enum class FontStyle { Regular, Bold };

} // namespace engine
