#pragma once
// Easing curves: Penner's equations, each mapping progress t in [0, 1] to an eased fraction.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// The easing curves. In = slow start, Out = slow end, InOut = both; names as written in scene files.
// clang-format off
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,          ///< overshoot 1.70158
    InElastic, OutElastic, InOutElastic, ///< amplitude 1, period 0.3 (InOut: 0.45)
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

/// Number of easing curves (the enum runs 0 .. kEaseCount - 1).
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// @return the eased fraction at t; exactly 0 for t <= 0 and exactly 1 for t >= 1 (Back and Elastic
/// leave [0, 1] in between)
float ease(Ease curve, float t);

/// @return the name of the curve as written in scene files ("Linear", "InSine", "OutQuad", ...)
std::string_view easeName(Ease curve);

/// @return the curve with this exact name, or nothing for an unknown name (names are case-sensitive)
std::optional<Ease> parseEase(std::string_view name);

} // namespace engine
