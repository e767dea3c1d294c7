#pragma once
// A UI image: a solid colour or a sprite, tinted, optionally drawn partly filled (bars, radial timers).
// Named apart from engine::Image, the renderer's pixel image; scenes write it as "Image".

#include "engine/ui/Graphic.h"

#include <algorithm>
#include <string>

namespace engine {

/// How fillAmount cuts the image.
enum class FillMethod {
    None,       ///< the whole image; fillAmount is ignored
    Horizontal, ///< from the left (fillOrigin 0) or the right (1)
    Vertical,   ///< from the bottom (fillOrigin 0) or the top (1)
    Radial      ///< clockwise from the top, about the centre
};

/// A Graphic that draws a plain colour or a sprite, cut by a fill fraction for bars and radial timers;
/// scenes set "fillAmount" in 0..1 (a value outside is an error naming the field).
class UiImage : public Graphic {
  public:
    std::string sprite; ///< a picture under assets/ ("sprites/hand"), or empty for a plain colour
    FillMethod fillMethod = FillMethod::None; ///< how fillAmount cuts the image
    int fillOrigin = 0;                       ///< see FillMethod

    /// @return the drawn fraction, 0..1
    float fillAmount() const { return fillAmount_; }
    /// Set the drawn fraction; values outside 0..1 are clamped.
    void setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

    /// @return the corner radii in reference pixels (none for a plain image)
    virtual CornerRadii cornerRadii() const { return {}; }

    // common graphic interface
    void populate(UiBuilder& out, const Rect& rect, float alpha, float scale) const override;
    bool hits(glm::vec2 point, const Rect& rect, float scale) const override;

  private:
    friend void registerUiClasses();
    float fillAmount_ = 1.0f;
};

} // namespace engine
