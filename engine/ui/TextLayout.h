#pragma once
// Text laid out in a box: colour markup, line breaks at spaces, alignment. No GL: headless runs and tests
// lay text out the same way the window draws it.

#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Where the block of lines sits in its box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextLayoutSettings {
    float pixelSize = 32.0f; ///< font size in screen pixels
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool wrap = true;         ///< break lines that are wider than the box
    bool richText = true;     ///< read <color=...> markup
    float lineSpacing = 1.0f; ///< multiplies the font's line height
    glm::vec4 color{1.0f};    ///< of text outside colour markup
};

/// One glyph placed on the screen, with its colour (uv in the font's own atlas).
struct LaidGlyph {
    GlyphQuad quad;
    glm::vec4 color;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<std::u32string> lines; ///< the text of each line after breaking, markup removed
    glm::vec2 size{0.0f};              ///< the widest line and the height of the block, pixels
};

/// Lay text out in a box (screen pixels). Lines break at '\n' and, with wrap, at the last space that
/// keeps the line inside the box; a word wider than the box is broken between characters. Spaces at a
/// break are dropped. Markup with richText: <color=#rrggbb>, <color=#rrggbbaa> or <color=NAME> (white,
/// black, red, green, blue, yellow, orange, grey) up to </color>, nested; anything else stays as text.
TextLayout layoutText(const Font& font, std::string_view text, const Rect& box,
                      const TextLayoutSettings& settings);

} // namespace engine
