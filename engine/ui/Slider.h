#pragma once
// A UI slider: a value between a minimum and a maximum, shown as a filled bar.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// The value always reads inside [minValue, maxValue] (rounded with wholeNumbers); changing the bounds
/// keeps it inside them. valueChanged reports every change of the value read.
class Slider : public Component {
  public:
    bool wholeNumbers = false; ///< round the value to whole numbers
    /// The bar drawn up to the value: the layout stretches it from the left of its parent to the value's
    /// fraction (its horizontal anchors); none for a slider that only holds a value.
    Ref<RectTransform> fillRect;

    /// @return the value, clamped to the bounds (and rounded with wholeNumbers)
    float value() const;
    /// Set the value; it is clamped to the bounds (and rounded with wholeNumbers).
    void setValue(float value);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setMinValue(float minValue);
    void setMaxValue(float maxValue);
    /// @return where the value lies between the bounds, 0..1; 0 when the bounds are equal
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    /// Raised with the new value whenever the value read changes.
    Event<float> valueChanged;

    bool wantsTicks() const override { return false; }

  private:
    friend void registerUiClasses();
    float clamped(float v) const;
    void changeTo(float raw);

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
};

} // namespace engine
