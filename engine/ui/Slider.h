#pragma once
// A UI slider: a value between a minimum and a maximum, shown as a filled bar.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// The value always reads inside [minValue, maxValue] (rounded with wholeNumbers); changing the bounds
/// keeps it inside them. valueChanged reports every change of the value read that a call below makes
/// (setting wholeNumbers directly raises nothing).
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
    /// @return the lower bound as set (bounds set the wrong way round still hold the value between them)
    float minValue() const { return minValue_; }
    /// @return the upper bound as set
    float maxValue() const { return maxValue_; }
    /// Set the lower bound; the value is clamped into the new bounds (raising valueChanged if it moves).
    void setMinValue(float minValue);
    /// Set the upper bound; the value is clamped into the new bounds (raising valueChanged if it moves).
    void setMaxValue(float maxValue);
    /// @return where the value lies between the bounds, 0..1; 0 when the bounds are equal
    float normalizedValue() const;
    /// Set the value to the point at fraction (clamped to 0..1) between minValue and maxValue.
    void setNormalizedValue(float fraction);

    /// Raised with the new value whenever the value read changes through the calls above.
    Event<float> valueChanged;

    /// @return false: a slider changes only through its calls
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
