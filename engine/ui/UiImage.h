#pragma once
// A UI image that can be drawn partly filled (bars, radial timers). Named apart from engine::Image, the
// renderer's pixel image; scenes write it as "Image".

#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

/// A Graphic with a fill fraction, for bars and radial timers; scenes set "fillAmount" in 0..1 (a value
/// outside is an error naming the field).
class UiImage : public Graphic {
  public:
    /// @return the drawn fraction, 0..1
    float fillAmount() const { return fillAmount_; }
    /// Set the drawn fraction; values outside 0..1 are clamped.
    void setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

  private:
    friend void registerUiClasses();
    float fillAmount_ = 1.0f;
};

} // namespace engine
