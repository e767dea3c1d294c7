#pragma once
// Collects the quads of one frame's UI for the renderer: shapes and glyphs, all from the UI atlas.

#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/UiAtlas.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

class Renderer;

class UiBuilder {
  public:
    /// The renderer gives the fonts and the atlas regions; nothing is submitted before submit().
    explicit UiBuilder(Renderer& renderer) : renderer_(renderer) {}

    /// A shape: `full` is the whole rectangle (its corners cut by `radii`, screen pixels), `drawn` the part
    /// of it that is drawn (a fill), `sprite` the picture stretched over `full` (null: a plain colour),
    /// `radialFill` the fraction kept clockwise from the top (1: all).
    void shape(const Rect& full, const Rect& drawn, const glm::vec4& color, const AtlasRegion* sprite,
               const CornerRadii& radii, float radialFill = 1.0f);
    /// A glyph of a font whose atlas sits at `font`; `edge` and `softness` set the distance-field edge.
    void glyph(const GlyphQuad& quad, const AtlasRegion& font, const glm::vec4& color, float edge,
               float softness);

    /// @return the sprite's region, loaded on first use; null when it cannot be loaded (logged once per name)
    const AtlasRegion* sprite(const std::string& assetName);
    Renderer& renderer() { return renderer_; }
    /// @return the quads so far (four vertices each)
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    /// Hand the quads to the renderer as one batch and start a new one.
    void submit();

  private:
    Renderer& renderer_;
    std::vector<UiVertex> vertices_;
    std::set<std::string> failed_; ///< sprites that could not be loaded
};

} // namespace engine
