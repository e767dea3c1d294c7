#pragma once

#include "game/core/GuardedEvent.h"

#include <cmath>
#include <string>
#include <type_traits>

namespace Zemra {

/// @return true when the two values count as the same for Changed: the type's own equality, except that
/// for floating-point values NaN equals NaN
template <class T> bool SameTrackedValue(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>)
        return a == b || (std::isnan(a) && std::isnan(b));
    else
        return a == b;
}

/// An observable value: labels and buttons subscribe to Changed. Non-copyable (subscribers hold tokens of
/// its event).
template <class T> class TrackableValue {
  public:
    /// Raised with the new value after every write that changes the in-memory value.
    GuardedEvent<T> Changed{"Changed"};

    TrackableValue() = default;
    virtual ~TrackableValue() = default;
    TrackableValue(const TrackableValue&) = delete;
    TrackableValue& operator=(const TrackableValue&) = delete;

    // the value
    /// @return the in-memory value (T's default until first written)
    virtual T Value() const { return _value; }
    /// When newValue differs from the in-memory value (SameTrackedValue), store it and raise Changed with
    /// it; otherwise do nothing. A subscriber that throws is logged and the others still hear the change.
    virtual void SetValue(const T& newValue) {
        if (SameTrackedValue(newValue, _value)) return;
        _value = newValue;
        Changed.Invoke(newValue);
    }
    /// Set the in-memory value without raising Changed.
    virtual void Init(const T& newValue) { _value = newValue; }

  protected:
    T _value{};
};

} // namespace Zemra
