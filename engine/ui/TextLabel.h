#pragma once
// What the two text labels share: the text, its font size and style, outline and shadow.

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace engine {

/// A text label; `color` is the colour of text outside colour markup.
class TextLabel : public Graphic {
  public:
    std::string text;
    float fontSize = 32.0f; ///< reference pixels on a canvas; metres in the world
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f; ///< reference pixels (world labels: screen pixels); 0 draws no outline
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowOffset{0.0f, 0.0f}; ///< reference pixels, y up; (0, 0) draws no shadow

    /// Add the quads of the text laid out in `box` (screen pixels) at a font size of `pixelSize`;
    /// `outlineScale` turns outlineWidth and shadowOffset into screen pixels.
    void populateText(UiBuilder& out, const Rect& box, float pixelSize, float outlineScale,
                      float alpha) const;
};

/// A text label on a canvas, laid out in its rectangle. Scenes write it as "Text".
class UiText : public TextLabel {
  public:
    void populate(UiBuilder& out, const Rect& rect, float alpha, float scale) const override {
        populateText(out, rect, fontSize * scale, scale, alpha);
    }
};

/// A text label in the 3D world: drawn facing the screen at its object's position as the main camera sees
/// it (under the canvases), fontSize metres tall, wrapped at `width` metres (0: no wrapping).
class WorldText : public TextLabel {
  public:
    float width = 0.0f;

    bool onCanvas() const override { return false; }
};

} // namespace engine
