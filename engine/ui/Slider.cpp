/*
 * Keeps a slider's value within its bounds and reports changes. Reads and writes both pass through
 * clamped(), and events compare value() before and after, so a call that leaves the reading
 * unchanged raises nothing.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::clamped(float v) const {
    // Bounds written the wrong way round still give a value between them.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
    return clamped(value_);
}

void Slider::changeTo(float raw) {
    const float before = value();
    value_ = clamped(raw);
    if (value() != before) valueChanged.invoke(value());
}

void Slider::setValue(float v) {
    changeTo(v);
}

void Slider::setMinValue(float minValue) {
    // Read before the bound moves, because value() depends on the bounds.
    const float before = value();
    minValue_ = minValue;
    value_ = clamped(value_);
    if (value() != before) valueChanged.invoke(value());
}

void Slider::setMaxValue(float maxValue) {
    const float before = value();
    maxValue_ = maxValue;
    value_ = clamped(value_);
    if (value() != before) valueChanged.invoke(value());
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    return std::clamp((value() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float fraction) {
    // Reversed bounds work too: from 10 to 0, fraction 0.25 gives 7.5.
    changeTo(minValue_ + std::clamp(fraction, 0.0f, 1.0f) * (maxValue_ - minValue_));
}

} // namespace engine
