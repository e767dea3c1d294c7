/*
 * Collects UI quads as four vertices each, in the order they are added, until submit() hands them
 * over. Shapes and glyphs share one vertex format and one list; the first mode value, 0 or 1,
 * tells them apart.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Assets.h"

namespace engine {

void UiBuilder::shape(const Rect& full, const Rect& drawn, const glm::vec4& color, const AtlasRegion* sprite,
                      const CornerRadii& radii, float radialFill) {
    // Also keeps the divisions by full's size below away from zero, given that drawn is a part of
    // full.
    if (drawn.width <= 0 || drawn.height <= 0 || color.a <= 0) return;
    const glm::vec2 centre(full.x + full.width * 0.5f, full.y + full.height * 0.5f);
    const glm::vec2 half(full.width * 0.5f, full.height * 0.5f);
    const glm::vec4 r(radii.topLeft, radii.topRight, radii.bottomRight, radii.bottomLeft);
    const glm::vec2 corners[4] = {{drawn.x, drawn.y},
                                  {drawn.x + drawn.width, drawn.y},
                                  {drawn.x + drawn.width, drawn.y + drawn.height},
                                  {drawn.x, drawn.y + drawn.height}};
    const glm::vec2 white = renderer_.uiAtlas().whiteUv();
    for (const glm::vec2& p : corners) {
        glm::vec2 uv = white;
        // Mapped by position in full, so a partial fill crops the picture instead of squeezing it:
        // 50 of 200 pixels ends at 0.25.
        if (sprite) uv = sprite->map({(p.x - full.x) / full.width, (p.y - full.y) / full.height});
        vertices_.push_back({p, uv, color, glm::vec4(p - centre, half), r, {0.0f, radialFill}});
    }
}

void UiBuilder::glyph(const GlyphQuad& q, const AtlasRegion& font, const glm::vec4& color, float edge,
                      float softness) {
    if (color.a <= 0) return;
    const glm::vec4 shape(edge, softness, 0, 0);
    const glm::vec2 mode(1.0f, 1.0f);
    vertices_.push_back({q.min, font.map(q.uvMin), color, shape, {}, mode});
    vertices_.push_back({{q.max.x, q.min.y}, font.map({q.uvMax.x, q.uvMin.y}), color, shape, {}, mode});
    vertices_.push_back({q.max, font.map(q.uvMax), color, shape, {}, mode});
    vertices_.push_back({{q.min.x, q.max.y}, font.map({q.uvMin.x, q.uvMax.y}), color, shape, {}, mode});
}

const AtlasRegion* UiBuilder::sprite(const std::string& name) {
    // A name that failed once is not tried again, which avoids a load attempt and a log line every
    // time it is drawn.
    if (name.empty() || failed_.count(name)) return nullptr;
    try {
        return &renderer_.uiSprite(Assets::resolve(name, ".png").string());
    } catch (const std::exception& e) {
        Log::error("Sprite \"" + name + "\" cannot be drawn (" + e.what() + "); a plain colour stands in");
        failed_.insert(name);
        return nullptr;
    }
}

void UiBuilder::submit() {
    renderer_.drawUi(vertices_);
    // Only the quads are dropped; failed_ lasts as long as the builder.
    vertices_.clear();
}

} // namespace engine
