/*
 * Lays out a label's text and adds its glyph quads in up to three passes: shadow, outline, then
 * the text itself. The passes share one layout and differ in offset, colour and distance-field
 * edge. Their order matters, since later quads are meant to cover earlier ones.
 */
#include "engine/ui/TextLabel.h"

#include "engine/render/Renderer.h"
#include "engine/ui/UiBuilder.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kEdge = 180.0f / 255.0f;         ///< the outline in the font atlas's distance field
constexpr float kPerAtlasPixel = 36.0f / 255.0f; ///< distance-field step per atlas pixel
} // namespace

void TextLabel::populateText(UiBuilder& out, const Rect& box, float pixelSize, float outlineScale,
                             float alpha) const {
    if (text.empty() || pixelSize <= 0.0f) return;
    const FontStyle style = bold ? FontStyle::Bold : FontStyle::Regular;
    const Font& font = out.renderer().uiFont(style);
    const AtlasRegion& region = out.renderer().uiFontRegion(style);
    TextLayoutSettings s;
    s.pixelSize = pixelSize;
    s.anchor = alignment;
    s.wrap = wrap && box.width > 0.0f;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    s.color = color;
    // Faded before layout, so every glyph colour carries the fade, and the shadow and outline
    // inherit it through g.color.a.
    s.color.a *= alpha;
    const TextLayout layout = layoutText(font, text, box, s);
    const float sharpness = std::max(pixelSize / Font::kAtlasSize, 0.05f); // screen pixels per atlas pixel
    // The softness grows as the text shrinks, which keeps the blurred edge about equally wide on
    // screen.
    const float soft = 0.5f * kPerAtlasPixel / sharpness;
    if (shadowOffset != glm::vec2(0.0f) && shadowColor.a > 0.0f) {
        const glm::vec2 offset = shadowOffset * outlineScale;
        for (const LaidGlyph& g : layout.glyphs) {
            GlyphQuad q = g.quad;
            q.min += offset;
            q.max += offset;
            glm::vec4 c = shadowColor;
            c.a *= g.color.a;
            out.glyph(q, region, c, kEdge, soft);
        }
    }
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        // A lower edge makes the glyph fatter. With width 2, outlineScale 1 and sharpness 1 it
        // drops from 180/255 to 108/255.
        const float edge = std::max(kEdge - outlineWidth * outlineScale / sharpness * kPerAtlasPixel, 0.05f);
        for (const LaidGlyph& g : layout.glyphs) {
            glm::vec4 c = outlineColor;
            c.a *= g.color.a;
            out.glyph(g.quad, region, c, edge, soft);
        }
    }
    for (const LaidGlyph& g : layout.glyphs)
        out.glyph(g.quad, region, g.color, kEdge, soft);
}

} // namespace engine
