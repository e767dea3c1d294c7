/*
 * Pins down the easing curves as pure functions from progress to eased progress. Some tests
 * compare single values with hand-computed ones, others check relations between the curves of a
 * family, so that an error in one formula shows up against its siblings. The curves are reached
 * through two tables: every enum value by index for the rules that all share, and the In, Out and
 * InOut triples for the relations.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::ease;

// Casts each index from 0 to kEaseCount - 1, which needs the enum values to be contiguous from
// zero and the count to follow when a curve is added.
std::vector<Ease> allCurves() {
    std::vector<Ease> curves;
    for (int i = 0; i < engine::kEaseCount; ++i)
        curves.push_back(static_cast<Ease>(i));
    return curves;
}

std::string nameOf(Ease e) {
    return std::string(engine::easeName(e));
}

// The ten families as (In, Out, InOut).
struct Family {
    // The order matters: the relations below build the expected Out and InOut values from the
    // other members of the same row.
    Ease in, out, inOut;
};
// clang-format off
const std::vector<Family> kFamilies = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};
// clang-format on
const std::vector<float> kSamples = {0.05f, 0.1f, 0.2f, 0.3f, 0.45f, 0.5f, 0.6f, 0.75f, 0.9f, 0.97f};

TEST(Ease, EveryCurveStartsExactlyAtZeroAndEndsExactlyAtOne) {
    for (Ease e : allCurves()) {
        SCOPED_TRACE(nameOf(e));
        // Compared without tolerance, because a tween has to land exactly on its end value. A
        // formula that is merely close at 0 or 1 fails here.
        EXPECT_EQ(ease(e, 0.0f), 0.0f);
        EXPECT_EQ(ease(e, 1.0f), 1.0f);
        EXPECT_EQ(ease(e, -0.5f), 0.0f) << "progress before the start is clamped";
        EXPECT_EQ(ease(e, 1.5f), 1.0f) << "progress past the end is clamped";
    }
}

TEST(Ease, InOutCurvesAreHalfwayAtTheMidpoint) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(nameOf(f.inOut));
        EXPECT_NEAR(ease(f.inOut, 0.5f), 0.5f, 1e-6f);
    }
    // Linear belongs to no family, so the loop above does not reach it.
    EXPECT_FLOAT_EQ(ease(Ease::Linear, 0.5f), 0.5f);
}

// The points are chosen so that the result can be worked out by hand. InOutCubic at 0.75 is 1 - (2
// - 1.5)^3 / 2 = 0.9375, and InOutBounce at 0.25 is half of InBounce at 0.5, 0.234375 / 2 =
// 0.1171875.
TEST(Ease, KnownValuesOfThePublishedEquations) {
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        Ease curve;
        float t, expected;
    };
    // clang-format off
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(pi / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(pi / 4.0f)},
        {Ease::InExpo, 0.5f, 1.0f / 32.0f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
        {Ease::OutBack, 0.5f, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
        // InOutBack's overshoot is 1.70158 * 1.525 = 2.5949095: at a quarter, 0.25 * (3.5949095 * 0.5 -
        // 2.5949095) / 2; a wrong constant moves these values.
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InOutBack, 0.75f, 1.0996818f},
        {Ease::InOutBack, 0.1f, 0.02f * (3.5949095f * 0.2f - 2.5949095f)},
        {Ease::OutElastic, 0.1f, 1.25f}, // 2^-1 * sin(pi / 6) + 1
        {Ease::InElastic, 0.9f, -0.25f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.curve) + " at " + std::to_string(c.t));
        EXPECT_NEAR(ease(c.curve, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, BackOvershootsElasticRingsAndBounceStaysInside) {
    EXPECT_LT(ease(Ease::InBack, 0.2f), 0.0f) << "In Back pulls back below the start first";
    EXPECT_GT(ease(Ease::OutBack, 0.8f), 1.0f) << "Out Back goes past the end";
    EXPECT_LT(ease(Ease::InOutBack, 0.1f), 0.0f);
    EXPECT_GT(ease(Ease::InOutBack, 0.9f), 1.0f);
    float elasticMax = 0.0f;
    for (float t : kSamples) {
        // Only the largest sample is kept, since an elastic curve crosses 1 repeatedly and is not
        // above it at every sample. The one at 0.1 already gives 1.25.
        elasticMax = std::max(elasticMax, ease(Ease::OutElastic, t));
        for (Ease b : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
            EXPECT_GE(ease(b, t), 0.0f);
            EXPECT_LE(ease(b, t), 1.0f);
        }
    }
    EXPECT_GT(elasticMax, 1.0f);
}

// Out(t) = 1 - In(1 - t). For the quadratic pair at 0.2 that is 1 - 0.8 * 0.8 = 0.36.
TEST(Ease, OutIsInPlayedBackwards) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(nameOf(f.out));
        for (float t : kSamples)
            EXPECT_NEAR(ease(f.out, t), 1.0f - ease(f.in, 1.0f - t), 1e-5f) << "t = " << t;
    }
}

TEST(Ease, InOutIsInThenOutEachAtDoubleSpeed) {
    // Back and Elastic widen their overshoot and period for InOut, so the relation does not hold there.
    for (const Family& f : kFamilies) {
        if (f.in == Ease::InBack || f.in == Ease::InElastic) continue;
        SCOPED_TRACE(nameOf(f.inOut));
        for (float t : kSamples) {
            // The first half runs In at double speed into the lower half of the range, the second
            // runs Out into the upper half. InOutQuad at 0.75 is (1 + OutQuad(0.5)) / 2 = 0.875.
            // Exactly 0.5 takes the second branch and gives (1 + 0) / 2.
            const float expected =
                t < 0.5f ? ease(f.in, 2.0f * t) / 2.0f : (1.0f + ease(f.out, 2.0f * t - 1.0f)) / 2.0f;
            EXPECT_NEAR(ease(f.inOut, t), expected, 1e-5f) << "t = " << t;
        }
    }
}

// Parsing must match the whole name: different case, a trailing space, a prefix or an empty string
// gives no value instead of a near match.
TEST(Ease, NamesParseBackAndUnknownNamesAreRejected) {
    for (Ease e : allCurves())
        EXPECT_EQ(engine::parseEase(engine::easeName(e)), e) << nameOf(e);
    EXPECT_EQ(engine::parseEase("Linear"), Ease::Linear);
    EXPECT_EQ(engine::parseEase("InSine"), Ease::InSine);
    EXPECT_EQ(engine::parseEase("OutQuad"), Ease::OutQuad);
    EXPECT_EQ(engine::parseEase("InOutBounce"), Ease::InOutBounce);
    for (const char* bad : {"", "outquad", "OutQuad ", "InOutBouncy", "EaseOutQuad"})
        EXPECT_FALSE(engine::parseEase(bad).has_value()) << '"' << bad << '"';
}

} // namespace
