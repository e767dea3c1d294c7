// Pointer queries, swipes, seeded randomness, rounding, list helpers and the time scale.

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "game/utilities/EnumerableSugar.h"
#include "game/utilities/TransformSugar.h"
#include "game/utilities/ZInput.h"
#include "game/utilities/ZMath.h"
#include "game/utilities/ZSwipes.h"
#include "game/utilities/ZTime.h"

#include <gtest/gtest.h>

#include <map>

using namespace Zemra::Utilities;
using engine::InputState;
using engine::TouchPhase;

namespace {

// Checks the game's small helpers for input, swipes, random draws, rounding, lists, transforms and
// time. Each test owns an input state and a world, and SetUp makes that input the current one and
// turns the global input switch on. Input is fed in a set order: begin a frame, report the button
// or touch, then query or step the world. Random helpers are seeded and judged by their bounds,
// their frequencies or a replay of the same seed.
struct UtilitiesTest : ::testing::Test {
    void SetUp() override {
        engine::Log::setTerminalEcho(false);
        InputState::setCurrent(&input);
        ZInput::isInputOn = true;
    }
    void TearDown() override {
        // The current input is a pointer to a member of this fixture, so it is cleared before the
        // member is destroyed.
        InputState::setCurrent(nullptr);
        // The event is static and a test may leave a listener that refers to its own local
        // variables, so the listeners are dropped before the next test can raise it.
        ZSwipes::SwipeHappened.clear();
    }
    InputState input;
    engine::World world;
};

} // namespace

TEST_F(UtilitiesTest, PointerQueriesFollowTheButtonAndTheInputSwitch) {
    input.beginFrame();
    input.mouseButton(0, true);
    EXPECT_TRUE(ZInput::IsMousePressing());
    EXPECT_TRUE(ZInput::IsMousePressed());
    EXPECT_FALSE(ZInput::IsMouseReleased());
    // The button stays down while the switch is off: queries are hidden but the state is kept, so
    // the press is visible again once the switch is back on.
    ZInput::isInputOn = false;
    EXPECT_FALSE(ZInput::IsMousePressing());
    EXPECT_FALSE(ZInput::IsMousePressed());
    ZInput::isInputOn = true;
    // A new frame with no new event separates the two queries: held down remains true, while
    // pressed is true only in the frame where the button went down.
    input.beginFrame();
    EXPECT_TRUE(ZInput::IsMousePressing());
    EXPECT_FALSE(ZInput::IsMousePressed());
    input.mouseButton(0, false);
    EXPECT_TRUE(ZInput::IsMouseReleased());
}

// A swipe needs a move of more than 10 pixels, measured from where the previous swipe fired, or
// from the touch down. In the slow drag, 11 is the first past the limit, 22 is 11 further on, 30
// is only 8 further and 35 is 13 further, which makes three swipes. In release mode the whole 35
// pixels count once, at the end.
TEST_F(UtilitiesTest, SwipesByThresholdTieChainAndRelease) {
    struct Case {
        const char* what;
        bool onlyAfterRelease;
        std::vector<glm::vec2> path; // first is the touch down, last the release
        std::vector<SwipeDirection> expected;
    };
    using D = SwipeDirection;
    // clang-format off
    const Case cases[] = {
        {"exactly 10 pixels is no swipe", false, {{100, 100}, {110, 100}, {110, 100}}, {}},
        {"11 pixels right", false, {{100, 100}, {111, 100}, {111, 100}}, {D::Right}},
        {"a tie is horizontal", false, {{100, 100}, {130, 130}, {130, 130}}, {D::Right}},
        {"down and left", false, {{100, 100}, {100, 80}, {80, 80}, {80, 80}}, {D::Down, D::Left}},
        {"a slow 35-pixel drag up gives three swipes", false,
         {{0, 0}, {0, 5}, {0, 11}, {0, 15}, {0, 22}, {0, 30}, {0, 35}, {0, 35}}, {D::Up, D::Up, D::Up}},
        {"only at release", true, {{0, 0}, {0, 15}, {0, 30}, {0, 35}}, {D::Up}},
        {"a tap at one point", false, {{50, 50}, {50, 50}}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case has its own world, so only one detector at a time reads the shared input and
        // raises the static event.
        engine::World w;
        auto& swipes = w.createObject("swipes").addComponent<ZSwipes>();
        swipes.detectSwipeOnlyAfterRelease = c.onlyAfterRelease;
        std::vector<SwipeData> seen;
        auto token = ZSwipes::SwipeHappened.subscribe([&](SwipeData d) { seen.push_back(d); });
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            input.beginFrame();
            // The first point begins the touch, the last ends it and those between are moves, so
            // the two-point tap has no move at all.
            TouchPhase phase =
                i == 0 ? TouchPhase::Began : (i + 1 == c.path.size() ? TouchPhase::Ended : TouchPhase::Moved);
            input.touch(1, phase, c.path[i]);
            w.frame(1 / 60.0f);
        }
        // The listener refers to a vector that ends with this iteration, so it must not stay
        // subscribed.
        ZSwipes::SwipeHappened.unsubscribe(token);
        std::vector<SwipeDirection> directions;
        for (auto& d : seen)
            directions.push_back(d.direction);
        EXPECT_EQ(directions, c.expected) << c.what;
    }
}

TEST_F(UtilitiesTest, ASwipeCarriesTheLatestPointFirst) {
    auto& swipes = world.createObject("swipes").addComponent<ZSwipes>();
    (void)swipes;
    SwipeData got;
    ZSwipes::SwipeHappened.subscribe([&](SwipeData d) { got = d; });
    input.beginFrame();
    input.touch(1, TouchPhase::Began, {10, 10});
    world.frame(1 / 60.0f);
    input.beginFrame();
    // Thirty pixels across and two up, which is past the limit and clearly horizontal.
    input.touch(1, TouchPhase::Moved, {40, 12});
    world.frame(1 / 60.0f);
    // The order is the reverse of the finger's path: startPosition holds the newest point and
    // endPosition the touch down.
    EXPECT_EQ(got.startPosition, glm::vec2(40, 12));
    EXPECT_EQ(got.endPosition, glm::vec2(10, 10));
}

TEST_F(UtilitiesTest, IntegerDrawsGiveHalfWeightToTheEnds) {
    engine::Random::seed(1234);
    std::map<int, int> counts;
    const int n = 40000;
    for (int i = 0; i < n; ++i)
        counts[ZMath::Random(1, 3)]++;
    // Counting in a map makes any value outside 1 to 3 show up as an extra entry.
    EXPECT_EQ(counts.size(), 3u);
    // The weights are those of a real number drawn between 1 and 3 and then rounded: 1 to 1.5
    // gives 1, 1.5 to 2.5 gives 2 and 2.5 to 3 gives 3, so the ends get half the share of the
    // middle.
    EXPECT_NEAR(counts[1] / double(n), 0.25, 0.015);
    EXPECT_NEAR(counts[2] / double(n), 0.50, 0.015);
    EXPECT_NEAR(counts[3] / double(n), 0.25, 0.015);
    counts.clear();
    for (int i = 0; i < 2000; ++i)
        counts[ZMath::RandomInt({1.9f, 3.7f})]++;
    EXPECT_EQ(counts.begin()->first, 1) << "the range truncates toward zero";
    EXPECT_EQ(counts.rbegin()->first, 3);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ZMath::Random(4, 4), 4);
}

TEST_F(UtilitiesTest, AxisSettersKeptPastTheirObjectThrowAMissingReferenceInsteadOfWriting) {
    using Make = OnlyAxis (*)(engine::Transform&);
    // clang-format off
    const std::pair<const char*, Make> setters[] = {
        {"Position", &TransformSugar::Position}, {"LocalPosition", &TransformSugar::LocalPosition},
        {"Euler", &TransformSugar::Euler},       {"LocalEuler", &TransformSugar::LocalEuler},
    };
    // clang-format on
    for (auto [name, make] : setters) {
        SCOPED_TRACE(name);
        engine::SceneObject& o = world.createObject("o");
        const OnlyAxis axis = make(o.transform());
        axis.X(10.0f);
        world.destroy(o);
        // Completes the removal at once, without running a frame, so the setter below really
        // outlives its object.
        world.flushRemovals();
        EXPECT_THROW(axis.Y(2.0f), engine::MissingReferenceError);
    }
}

TEST_F(UtilitiesTest, RangesWrittenHighToLowDrawBetweenTheirEnds) {
    struct Case {
        float a, b;
    };
    // clang-format off
    const Case cases[] = {{5, 1}, {1, 5}, {-2, -7}, {0.5f, -0.5f}, {3, 3}};
    // clang-format on
    engine::Random::seed(3);
    for (const Case& c : cases) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // The trackers start at the opposite ends, so the first draw replaces them and they end up
        // holding the real extremes.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 4000; ++i) {
            const float v = ZMath::RandomFloat({c.a, c.b});
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        EXPECT_GE(seenLo, lo) << c.a << ", " << c.b;
        EXPECT_LE(seenHi, hi) << c.a << ", " << c.b;
        // The extremes must come within 1% of the width: for 5 and 1, below 1.04 and above 4.96.
        // The small constant is for the range 3 to 3, whose width is zero, where a strict
        // comparison would otherwise fail.
        EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f + 1e-6f) << "the low end is reached";
        EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f - 1e-6f) << "the high end is reached";
    }
    for (int i = 0; i < 200; ++i) {
        const int v = ZMath::Random(5, 1);
        EXPECT_TRUE(v >= 1 && v <= 5) << v;
    }
}

TEST_F(UtilitiesTest, FloatDrawsReachBothEndsAndBoxesKeepTheirSigns) {
    engine::Random::seed(7);
    float lo = 1, hi = 0;
    // With 200000 even draws, about 20 fall within 0.0001 of each end, so missing either end would
    // be very unlikely.
    for (int i = 0; i < 200000; ++i) {
        float v = ZMath::Random(0.0f, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
    for (int i = 0; i < 1000; ++i) {
        glm::vec3 p = ZMath::RandomPointInsideBox(2.0f, false);
        EXPECT_TRUE(p.x >= 0 && p.x <= 2 && p.y >= 0 && p.y <= 2 && p.z >= 0 && p.z <= 2);
        EXPECT_EQ(ZMath::RandomPointInsideBox2D(2.0f).z, 0.0f);
    }
    // Counts the draws by replay. The value saved after the box is the fourth of the sequence, so
    // three draws are thrown away before comparing. Dropping the box's unused depth draw would
    // shift what later calls get from the same seed.
    engine::Random::seed(99);
    glm::vec3 a = ZMath::RandomPointInsideBox2D(1.0f);
    float third = ZMath::Random(0.0f, 1.0f);
    engine::Random::seed(99);
    ZMath::Random(0.0f, 1.0f);
    ZMath::Random(0.0f, 1.0f);
    ZMath::Random(0.0f, 1.0f);
    EXPECT_EQ(ZMath::Random(0.0f, 1.0f), third) << "the 2D box still takes three draws";
    (void)a;
}

TEST_F(UtilitiesTest, RoundingAndComparisons) {
    struct Case {
        float value;
        int expected;
    };
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -1.5 gives -2.
    for (Case c :
         {Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0}, Case{1.5f, 2}, Case{-1.5f, -2}, Case{2.4f, 2}})
        EXPECT_EQ(ZMath::Round(c.value), c.expected) << c.value;
    // The tolerance is 0.01, and a difference of exactly that much already counts as different.
    EXPECT_FALSE(ZMath::Almost(1.0f, 1.02f));
    EXPECT_TRUE(ZMath::Almost(1.0f, 1.005f));
    EXPECT_FALSE(ZMath::Almost(0.0f, 0.01f)) << "strict";
    EXPECT_TRUE(ZMath::Almost(glm::vec3(1, 1, 1), glm::vec3(1, 1, 1.005f)));
}

TEST_F(UtilitiesTest, ListHelpers) {
    std::vector<char> abcd{'a', 'b', 'c', 'd'};
    // Despite its name this is a fixed rotation to the left, with no randomness.
    EXPECT_EQ(EnumerableSugar::Shuffle(abcd, 1), (std::vector<char>{'b', 'c', 'd', 'a'}));
    EXPECT_EQ(EnumerableSugar::Shuffle(abcd, 0), abcd);
    EXPECT_EQ(EnumerableSugar::Shuffle(abcd, -1), (std::vector<char>{'d', 'a', 'b', 'c'}))
        << "negative rotates back";
    // Shifts wrap around the length: 9 over four elements is the same as 1.
    EXPECT_EQ(EnumerableSugar::Shuffle(abcd, 9), (std::vector<char>{'b', 'c', 'd', 'a'}));
    // An empty list has no length to wrap by, so it has to come back unchanged.
    EXPECT_TRUE(EnumerableSugar::Shuffle(std::vector<int>{}, 3).empty());

    int x = 1;
    // A null first element makes the whole list count as empty, even though a usable one follows.
    // A plain value of 0 does not count as null.
    std::vector<int*> firstEmpty{nullptr, &x};
    EXPECT_TRUE(EnumerableSugar::IsNullOrEmpty(firstEmpty));
    EXPECT_TRUE(EnumerableSugar::IsNullOrEmpty(static_cast<std::vector<int>*>(nullptr)));
    EXPECT_FALSE(EnumerableSugar::IsNullOrEmpty(std::vector<int>{0}));

    try {
        EnumerableSugar::GetRandomElement(std::vector<int>{});
        ADD_FAILURE() << "expected an exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "You trying to get random element from null or empty list!");
    }
    try {
        // An array has its own wording of the message, and a null first element is enough to
        // trigger it.
        EnumerableSugar::GetRandomElement(std::array<int*, 1>{nullptr});
        ADD_FAILURE() << "expected an exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "You trying to get random element from null or empty array!");
    }
    // The search goes past the null in front, unlike the emptiness check above, which looks no
    // further.
    EXPECT_EQ(EnumerableSugar::IndexOf(firstEmpty, &x), 1);
    EXPECT_EQ(EnumerableSugar::IndexOf(firstEmpty, static_cast<int*>(nullptr)), -1)
        << "empty values never match";
}

TEST_F(UtilitiesTest, TimeScaleSetsThePhysicsStepButNeverToZero) {
    // The step follows the scale from a base of 0.02 s: 0.02 × 0.5 = 0.01 and 0.02 × 0.2 = 0.004.
    ZTime::TimeScale(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::physicsStep(), 0.01f);
    ZTime::TimeScale(0.2f);
    EXPECT_FLOAT_EQ(engine::Time::physicsStep(), 0.004f);
    engine::LogCapture log;
    ZTime::TimeScale(0);
    EXPECT_EQ(ZTime::TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::physicsStep(), 0.004f) << "the step stays; a scale of 0 pauses physics";
    // Keeping the old step at a scale of zero is normal behaviour, so nothing is logged.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(UtilitiesTest, OnlyAxisKeepsZeroComponents) {
    engine::Transform& t = world.createObject("t").transform();
    t.setPosition({1, 2, 3});
    TransformSugar::Position(t).X(5);
    EXPECT_EQ(t.position(), glm::vec3(5, 2, 3));
    TransformSugar::Position(t).X(0);
    EXPECT_EQ(t.position(), glm::vec3(5, 2, 3)) << "0 cannot be set";
    // A zero component means "leave as it is", so x stays 5 while y and z are written. The object
    // has no parent, so its local position starts from the world values set above.
    TransformSugar::LocalPosition(t).Call({0, 7, 8});
    EXPECT_EQ(t.localPosition(), glm::vec3(5, 7, 8));
    EXPECT_EQ(TransformSugar::GetLastChild(t), nullptr);
}
