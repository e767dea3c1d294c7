/*
 * Tests the tweens that trace a shape around a value instead of moving straight to an end: jumps,
 * punches and shakes. Each one adds an offset that is zero at the end, so a jump lands exactly on
 * its target while a punch or shake returns exactly to where it began. The easing bends the
 * progress along the shape, not its height, which is why many tests set Linear to make time and
 * progress equal. Shakes draw on the shared random generator, so those tests seed it before
 * creating the tween.
 */
#include "engine/tween/TweenSystem.h"

#include "TweenTestSupport.h"

#include "engine/random/Random.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::TweenSystem;
using tweentest::Prop;

// A power of two, so 64 steps add up to exactly 1 s and the last sample is the finished tween,
// with no rounding left over.
constexpr float kStep = 1.0f / 64.0f;

/// Every value a 1 s tween writes, one per step.
std::vector<glm::vec3> samples(TweenSystem& tweens, Prop<glm::vec3>& p) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < 64; ++i) {
        tweens.update(kStep, kStep);
        out.push_back(p.value);
    }
    return out;
}

// Compares each component within 1e-4. Positions along a shape go through this, while end
// positions are compared exactly.
void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

TEST(Jump, EachArcPeaksAtItsPowerAndTheLastLandsExactlyOnTheEnd) {
    TweenSystem tweens;
    Prop<glm::vec3> p;
    // Two jumps of height 2 share the 1 s, so each takes 0.5 s and peaks in its middle. At 0.25 s
    // the straight move is at (1, 0, 2) and the arc adds its full 2 to y.
    tweens.jump(p.get(), p.set(), {4, 0, 8}, 2.0f, 2, 1.0f).setEase(Ease::Linear);
    struct Checkpoint {
        // Time since the previous checkpoint, passed to update as it stands.
        float dt;
        glm::vec3 expected;
    };
    // clang-format off
    const Checkpoint checkpoints[] = {
        {0.25f, {1, 2, 2}}, // apex of the first jump
        {0.25f, {2, 0, 4}}, // touch-down between the jumps
        {0.25f, {3, 2, 6}}, // apex of the second
    };
    // clang-format on
    for (const Checkpoint& c : checkpoints) {
        tweens.update(c.dt, c.dt);
        expectNear(p.value, c.expected);
    }
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(p.value, glm::vec3(4, 0, 8));
}

TEST(Jump, ArcRidesOnTheStraightMoveBetweenDifferentHeights) {
    TweenSystem tweens;
    Prop<glm::vec3> p;
    p.value = {0, 1, 0};
    tweens.jump(p.get(), p.set(), {0, 3, 0}, 1.5f, 1, 1.0f).setEase(Ease::Linear);
    tweens.update(0.5f, 0.5f);
    // Halfway, the straight move from 1 to 3 is at 2, and the peak of the arc comes on top of
    // that.
    EXPECT_FLOAT_EQ(p.value.y, 2.0f + 1.5f);
    tweens.update(0.5f, 0.5f);
    EXPECT_EQ(p.value, glm::vec3(0, 3, 0));
}

TEST(Shapes, JumpsPunchesAndShakesRunAlongTheirEasedProgress) {
    // Under an easing, a shape at time t is the linear shape at time ease(t): an OutQuad jump peaks at
    // 29 % of its time (where OutQuad reaches a half), not at 75 %.
    enum class Kind { Jump, Punch, Shake };
    struct Case {
        const char* name;
        Kind kind;
        Ease curve;
    };
    // clang-format off
    const Case cases[] = {
        {"jump OutQuad", Kind::Jump, Ease::OutQuad},   {"jump InCubic", Kind::Jump, Ease::InCubic},
        {"punch OutQuad", Kind::Punch, Ease::OutQuad}, {"punch InOutSine", Kind::Punch, Ease::InOutSine},
        {"shake OutQuad", Kind::Shake, Ease::OutQuad}, {"shake InQuad", Kind::Shake, Ease::InQuad},
    };
    // clang-format on
    auto valueAt = [](Kind kind, Ease curve, float t) {
        // The generator is shared and keeps its state between calls. Without a new seed, the eased
        // and the linear shake would be two different shakes and could not be compared.
        engine::Random::seed(11); // the same shake offsets every time
        TweenSystem tweens;
        Prop<glm::vec3> p;
        p.value = {1, 2, 3};
        engine::TweenHandle h;
        if (kind == Kind::Jump) h = tweens.jump(p.get(), p.set(), {5, 2, 11}, 2.0f, 1, 1.0f);
        if (kind == Kind::Punch) h = tweens.punch(p.get(), p.set(), {0, 1, 2}, 1.0f, 4, 0.5f);
        if (kind == Kind::Shake) h = tweens.shake(p.get(), p.set(), {1, 1, 1}, 1.0f, 6, 90.0f);
        h.setEase(curve);
        // One step goes directly to the wanted time, on a fresh system for each call, so no
        // earlier state can leak into the value.
        tweens.update(t, t);
        return p.value;
    };
    for (const Case& c : cases)
        for (float t : {0.2f, 0.2929f, 0.5f, 0.8f}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(t));
            // OutQuad at 0.2 is 1 - 0.8 * 0.8 = 0.36, so the eased shape at 0.2 s has to equal the
            // linear one at 0.36 s.
            expectNear(valueAt(c.kind, c.curve, t), valueAt(c.kind, Ease::Linear, engine::ease(c.curve, t)));
        }
    // The peak of the OutQuad jump: 2 above the straight move at ease = 0.5.
    EXPECT_NEAR(valueAt(Kind::Jump, Ease::OutQuad, 1.0f - std::sqrt(0.5f)).y, 2.0f + 2.0f, 1e-4f);
}

TEST(Punch, SwingsAlongThePunchAndReturnsExactlyToItsStart) {
    struct Case {
        float elasticity;
        bool swingsPastStart;
    };
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        TweenSystem tweens;
        Prop<glm::vec3> p;
        const glm::vec3 start(1, 2, 3);
        p.value = start;
        tweens.punch(p.get(), p.set(), {0, 1, 0}, 1.0f, 4, c.elasticity);
        const std::vector<glm::vec3> values = samples(tweens, p);
        // Both extremes are offsets from the start and begin at zero, so a punch that never swings
        // back leaves the lowest at exactly 0.
        float highest = 0.0f, lowest = 0.0f;
        for (const glm::vec3& v : values) {
            // Axes with no punch are compared exactly: adding a zero offset must not disturb them.
            EXPECT_EQ(v.x, start.x);
            EXPECT_EQ(v.z, start.z);
            highest = std::max(highest, v.y - start.y);
            lowest = std::min(lowest, v.y - start.y);
        }
        EXPECT_GT(highest, 0.8f) << "the first swing nearly reaches the punch";
        EXPECT_LE(highest, 1.0f);
        if (c.swingsPastStart)
            EXPECT_LT(lowest, -0.5f);
        else
            EXPECT_GE(lowest, 0.0f) << "no elasticity: never past the start";
        // The last sample falls on the end of the tween, where the swing has to be gone completely
        // and not just small.
        EXPECT_EQ(values.back(), start);
    }
}

TEST(Shake, StaysOnItsAxesFadesToZeroAndReturnsExactlyToItsStart) {
    struct Case {
        bool fadeOut;
        // Tells which bound applies near the end: below 0.1 for a fading shake, above 0.3 for a
        // steady one.
        bool lateShakeIsSmall;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.fadeOut ? "fading" : "steady");
        engine::Random::seed(7);
        TweenSystem tweens;
        Prop<glm::vec3> p;
        const glm::vec3 start(5, 5, 5);
        p.value = start;
        // Linear, so that the last tenth of the time is the last tenth of the path.
        tweens.shake(p.get(), p.set(), {1, 0.5f, 0}, 1.0f, 10, 90.0f, c.fadeOut).setEase(Ease::Linear);
        const std::vector<glm::vec3> values = samples(tweens, p);
        float early = 0.0f, lastTenth = 0.0f;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const glm::vec3 offset = values[i] - start;
            EXPECT_EQ(offset.z, 0.0f) << "an axis of zero strength stays still";
            // The strength is a limit for each axis on its own. The small margin allows for
            // rounding when the start is subtracted again.
            EXPECT_LE(std::abs(offset.x), 1.0f + 1e-5f);
            EXPECT_LE(std::abs(offset.y), 0.5f + 1e-5f);
            const float size = std::max(std::abs(offset.x), std::abs(offset.y));
            if (i < values.size() / 2) early = std::max(early, size);
            // Sample i is taken at (i + 1) / 64 s, so 58 to 62 cover about 0.92 s to 0.98 s. The
            // final sample is left out because it is the start value again, whether or not the
            // shake fades.
            if (i >= 58 && i + 1 < values.size()) lastTenth = std::max(lastTenth, size);
        }
        EXPECT_GT(early, 0.3f);
        if (c.lateShakeIsSmall)
            EXPECT_LT(lastTenth, 0.1f);
        else
            EXPECT_GT(lastTenth, 0.3f);
        EXPECT_EQ(values.back(), start);
    }
}

TEST(Shake, SameSeedGivesTheSameShake) {
    // Seeds, creates and plays in one go, so each call is independent of the others and of the
    // order in which the two sides of a comparison are evaluated.
    auto shakeWith = [](std::uint32_t seed) {
        engine::Random::seed(seed);
        TweenSystem tweens;
        Prop<glm::vec3> p;
        tweens.shake(p.get(), p.set(), {1, 1, 1}, 1.0f, 8, 180.0f);
        return samples(tweens, p);
    };
    EXPECT_EQ(shakeWith(42), shakeWith(42));
    // Guards against a shake that ignores the generator, which would pass the equality above.
    EXPECT_NE(shakeWith(42), shakeWith(43));
}

} // namespace
