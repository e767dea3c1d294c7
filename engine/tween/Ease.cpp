/*
 * Maps a progress fraction to an eased one by closed formulas, and converts curves to and from
 * their names. The end values are settled before the switch, so the formulas see only t strictly
 * between 0 and 1. Curves of one family share small helpers or mirror each other. The name table
 * is indexed by enum value, so both name lookups need its order to match the enum's. Nothing here
 * keeps state.
 */
#include "Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;                  // Penner's overshoot: about 10 % past the end
constexpr float kBackInOut = kBack * 1.525f;       // the same overshoot once each half is scaled by 2
constexpr float kElastic = 2.0f * kPi / 3.0f;      // 2 pi / period, period 0.3 over the 10 t scale
constexpr float kElasticInOut = 2.0f * kPi / 4.5f; // period 0.45 over the 20 t scale

// clang-format off
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine",    "OutSine",    "InOutSine",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",
    "InCirc",    "OutCirc",    "InOutCirc",
    "InBack",    "OutBack",    "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};
// clang-format on

float outBounce(float t) {
    // Four parabolas with low points at 0, 0.75, 0.9375 and 0.984375. Since n is d squared, the
    // first reaches 1 at t = 1/d, and the later ones start and end at 1. For t = 0.5 the second
    // arc gives 0.015625 + 0.75 = 0.765625.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out of a power curve: t^p scaled into each half.
float inOutPower(float t, int p) {
    // The factor makes this (2t)^p / 2, so both halves meet at 0.5. With p = 2, t = 0.25 gives
    // 0.125 and t = 0.75 gives 0.875.
    if (t < 0.5f) return std::pow(2.0f, static_cast<float>(p - 1)) * std::pow(t, static_cast<float>(p));
    return 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(p)) / 2.0f;
}

float outPower(float t, int p) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(p));
}

} // namespace

// The negated test also sends NaN to 0, since a comparison with NaN is false.
float ease(Ease curve, float t) {
    // Exact endpoints for every curve, so a tween lands exactly on its end value.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;

    switch (curve) {
    case Ease::Linear:
        return t;

    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;

    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return inOutPower(t, 2);

    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return outPower(t, 3);
    case Ease::InOutCubic:
        return inOutPower(t, 3);

    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return outPower(t, 4);
    case Ease::InOutQuart:
        return inOutPower(t, 4);

    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return outPower(t, 5);
    case Ease::InOutQuint:
        return inOutPower(t, 5);

    case Ease::InExpo:
        // At t = 0 this would give 2^-10, about 0.001, so the early return is what makes the start
        // exact.
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;

    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;

    case Ease::InBack:
        // The square term wins for small t and pulls the result below 0: t = 0.5 gives about
        // -0.088.
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        const float u = 2.0f * t;
        if (t < 0.5f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
        // In the second half v runs from -1 up to 0; at v = -1 the result is 0.5, where the first
        // half ends.
        const float v = u - 2.0f;
        return (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f) / 2.0f;
    }

    case Ease::InElastic:
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic: {
        // Both halves share this sine. It is -1 at t = 0.5, which makes either branch 0.5 there.
        const float s = std::sin((20.0f * t - 11.125f) * kElasticInOut);
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                        : std::pow(2.0f, -20.0f * t + 10.0f) * s / 2.0f + 1.0f;
    }

    case Ease::InBounce:
        return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        // Each half replays the bounce at double speed and half height; t = 0.25 gives (1 -
        // 0.765625) / 2, about 0.117.
        return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

std::string_view easeName(Ease curve) {
    const auto i = static_cast<std::size_t>(curve);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Ease> parseEase(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

} // namespace engine
