/*
 * Covers the life of a single tween, from its creation through TweenSystem to its removal. A tween
 * reads its start value when its delay is over, writes through its setter on each update and,
 * unless told to stay, is discarded after its last cycle, after which its handle goes inert. The
 * fixture holds one system and one float that most tests animate, and Prop counts writes so that a
 * test can tell an unchanged value from one that was never written. Steps are mostly binary
 * fractions, which lets many results be compared exactly. Tests that loop over cases on the shared
 * float have to reset it, as each new tween starts from what it finds there.
 */
#include "engine/tween/TweenSystem.h"

#include "TweenTestSupport.h"

#include "engine/log/Log.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenHandle;
using engine::TweenSystem;
using engine::TweenTarget;
using tweentest::Prop;
using tweentest::run;

class TweenTest : public ::testing::Test {
  protected:
    // Animates the shared float. The default target has neither a liveness check nor an identity,
    // and a tween without a liveness check simply plays on.
    TweenHandle floatTo(float end, float duration, TweenTarget target = {}) {
        return tweens.to<float>(x.get(), x.set(), end, duration, std::move(target));
    }

    TweenSystem tweens;
    Prop<float> x;
};

TEST_F(TweenTest, DefaultTweenPlaysFromTheNextUpdateWithOutQuadAndIsDiscardedAtTheEnd) {
    int completed = 0;
    TweenHandle h = floatTo(10.0f, 1.0f).onComplete([&] { ++completed; });
    EXPECT_TRUE(h.isPlaying());
    EXPECT_EQ(x.writes, 0) << "nothing is written before the first update";
    tweens.update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(x.value, 7.5f) << "OutQuad(0.5) = 0.75";
    tweens.update(0.5f, 0.5f);
    EXPECT_EQ(x.value, 10.0f) << "lands exactly on the end value";
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, ValueAtHalfTimeFollowsTheCurve) {
    struct Case {
        Ease curve;
        float expected; // value of a 0 -> 10 tween after half its time
    };
    const Case cases[] = {{Ease::Linear, 5.0f},        {Ease::InQuad, 2.5f},      {Ease::OutQuad, 7.5f},
                          {Ease::InCubic, 1.25f},      {Ease::InOutSine, 5.0f},   {Ease::InExpo, 0.3125f},
                          {Ease::OutBounce, 7.65625f}, {Ease::InOutElastic, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::easeName(c.curve)));
        // Each case has to start from 0 again, because the previous one left the float at 10 and
        // the tween reads its start from there.
        x.value = 0.0f;
        floatTo(10.0f, 2.0f).setEase(c.curve);
        tweens.update(1.0f, 1.0f);
        // Half of the 2 s duration is progress 0.5, so the expected value is ten times the curve
        // there: InExpo gives 2^-5 = 0.03125 and so 0.3125.
        EXPECT_NEAR(x.value, c.expected, 1e-4f);
        tweens.update(1.0f, 1.0f);
        EXPECT_EQ(x.value, 10.0f);
    }
}

TEST_F(TweenTest, EachValueTypeReachesItsEnd) {
    Prop<glm::vec2> v2;
    Prop<glm::vec4> colour;
    Prop<glm::quat> rotation;
    // The scalar part comes first, so this is the identity rotation. A zero quaternion would be no
    // valid start for the interpolation.
    rotation.value = glm::quat(1, 0, 0, 0);
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    tweens.to<glm::vec2>(v2.get(), v2.set(), {2, -4}, 1.0f).setEase(Ease::Linear);
    tweens.to<glm::vec4>(colour.get(), colour.set(), {1, 0.5f, 0, 0}, 1.0f).setEase(Ease::Linear);
    tweens.to<glm::quat>(rotation.get(), rotation.set(), quarterTurn, 1.0f).setEase(Ease::Linear);

    tweens.update(0.5f, 0.5f);
    EXPECT_EQ(v2.value, glm::vec2(1, -2));
    EXPECT_EQ(colour.value, glm::vec4(0.5f, 0.25f, 0, 0));
    // Half of a quarter turn around the same axis. Blending the four components without care for
    // length would not be guaranteed to remain a rotation.
    EXPECT_NEAR(glm::degrees(glm::angle(rotation.value)), 45.0f, 1e-3f) << "rotations slerp";
    EXPECT_NEAR(glm::axis(rotation.value).y, 1.0f, 1e-5f);

    tweens.update(0.5f, 0.5f);
    EXPECT_EQ(v2.value, glm::vec2(2, -4));
    EXPECT_EQ(colour.value, glm::vec4(1, 0.5f, 0, 0));
    // Compared exactly, so the last step must write the given end itself and not the result of an
    // interpolation close to it.
    EXPECT_EQ(rotation.value, quarterTurn);
}

TEST_F(TweenTest, RelativeEndIsAddedToTheValueReadWhenTheDelayEnds) {
    x.value = 1.0f;
    // The end is fixed when the delay is over: 5 + 2 = 7, with 6 at the halfway point. Had the
    // start been read at creation, the tween would have run from 1 to 3.
    floatTo(2.0f, 1.0f).setRelative().setDelay(0.5f).setEase(Ease::Linear);
    tweens.update(0.25f, 0.25f);
    x.value = 5.0f; // changed by someone else during the delay
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(x.value, 5.0f);
    tweens.update(0.5f, 0.5f);
    EXPECT_EQ(x.value, 6.0f);
    tweens.update(0.5f, 0.5f);
    EXPECT_EQ(x.value, 7.0f);
}

TEST_F(TweenTest, FromAppliesItsValueAtOnceAndEndsOnTheCurrentValue) {
    struct Case {
        bool relative;
        float from, expectedStart;
    };
    for (const Case c : {Case{false, 10.0f, 10.0f}, Case{true, 2.0f, 5.0f}}) {
        SCOPED_TRACE(c.relative ? "relative" : "absolute");
        x.value = 3.0f;
        // The end of 100 is replaced: from makes the current value, 3, the end and its own
        // argument the start. A relative start is added to the current value, 3 + 2 = 5, so the
        // halfway value is 4, against 6.5 for the absolute case.
        floatTo(100.0f, 1.0f).setEase(Ease::Linear).from(c.from, c.relative);
        EXPECT_EQ(x.value, c.expectedStart) << "written at once, before any update";
        tweens.update(0.5f, 0.5f);
        EXPECT_FLOAT_EQ(x.value, (c.expectedStart + 3.0f) / 2.0f);
        tweens.update(0.5f, 0.5f);
        EXPECT_EQ(x.value, 3.0f);
    }
}

TEST_F(TweenTest, LoopsOfEachKind) {
    struct Checkpoint {
        float time, value;
    };
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        // A boundary between two cycles already shows the next one, so Restart reads 0 at 1 s,
        // whereas the end of the last cycle stays at 10. Incremental adds 10 for each finished
        // cycle: 4.5 s gives 40 + 5. Yoyo runs odd-numbered cycles, counted from 0, backwards:
        // 3.25 s gives 10 - 2.5.
        std::vector<Checkpoint> checkpoints; // a 0 -> 10 linear tween of 1 s
        bool activeAfter;
        // Completion is reported once after all cycles, not once for each, and an endless tween
        // does not report it while it plays.
        int completions;
    };
    // clang-format off
    const Case cases[] = {
        {"restart x2",
         2,
         LoopType::Restart,
         {{0.5f, 5}, {1.0f, 0}, {1.5f, 5}, {2.0f, 10}, {3.0f, 10}},
         false,
         1},
        {"yoyo x2",
         2,
         LoopType::Yoyo,
         {{0.5f, 5}, {1.0f, 10}, {1.25f, 7.5f}, {2.0f, 0}, {3.0f, 0}},
         false,
         1},
        {"yoyo x3", 3, LoopType::Yoyo, {{1.5f, 5}, {2.5f, 5}, {3.0f, 10}}, false, 1},
        {"incremental x3",
         3,
         LoopType::Incremental,
         {{1.5f, 15}, {2.5f, 25}, {3.0f, 30}, {4.0f, 30}},
         false,
         1},
        {"restart forever", -1, LoopType::Restart, {{0.75f, 7.5f}, {10.25f, 2.5f}}, true, 0},
        {"yoyo forever", -1, LoopType::Yoyo, {{3.25f, 7.5f}, {4.25f, 2.5f}}, true, 0},
        {"incremental forever", -1, LoopType::Incremental, {{4.5f, 45}, {7.0f, 70}}, true, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The endless cases are still active when their turn ends. Left in the system, they would
        // go on writing the same float during the next case.
        tweens.clear();
        x.value = 0.0f;
        int completed = 0;
        TweenHandle h = floatTo(10.0f, 1.0f).setEase(Ease::Linear).setLoops(c.loops, c.type).onComplete([&] {
            ++completed;
        });
        float now = 0.0f;
        for (const Checkpoint& p : c.checkpoints) {
            // Plays only the time since the last checkpoint, as the table holds absolute times.
            run(tweens, p.time - now);
            now = p.time;
            EXPECT_FLOAT_EQ(x.value, p.value) << "at " << p.time << " s";
        }
        EXPECT_EQ(h.isActive(), c.activeAfter);
        EXPECT_EQ(completed, c.completions);
    }
}

TEST_F(TweenTest, AYoyoPlaysItsEasedCurveBackwardsOnTheWayBack) {
    // 0 -> 10 over 1 s, OutQuad: the way back retraces the way out (value at 1 + s equals the value at
    // 1 - s), so it leaves the end slowly; a way back that eased like the way out (10 - 10 * OutQuad(s))
    // would leave it fast.
    struct Checkpoint {
        float time, value;
    };
    // clang-format off
    const Checkpoint checkpoints[] = {
        {0.25f, 4.375f}, {0.5f, 7.5f}, {1.25f, 9.375f}, {1.5f, 7.5f}, {1.75f, 4.375f}, {2.0f, 0.0f},
    };
    // clang-format on
    floatTo(10.0f, 1.0f).setEase(Ease::OutQuad).setLoops(2, LoopType::Yoyo);
    float now = 0.0f;
    for (const Checkpoint& c : checkpoints) {
        run(tweens, c.time - now);
        now = c.time;
        // At 1.25 s the tween is where it was at 0.75 s: OutQuad(0.75) = 1 - 0.0625, so 9.375.
        // Easing the way back like the way out would give 10 - 4.375 = 5.625.
        EXPECT_NEAR(x.value, c.value, 1e-4f) << "at " << c.time << " s";
    }
}

TEST_F(TweenTest, OneLargeStepCrossesSeveralCycles) {
    floatTo(10.0f, 1.0f).setEase(Ease::Linear).setLoops(-1, LoopType::Incremental);
    tweens.update(3.5f, 3.5f);
    // Three whole cycles add 30 and half of the fourth adds 5, although no update fell on any of
    // the boundaries.
    EXPECT_FLOAT_EQ(x.value, 35.0f);
    // The endless tween above is still running on the same float, so only the state of this handle
    // is checked and not the value.
    TweenHandle counted = floatTo(10.0f, 1.0f).setLoops(2, LoopType::Yoyo);
    tweens.update(100.0f, 100.0f);
    EXPECT_FALSE(counted.isActive()) << "a step past every cycle completes the tween";
}

TEST_F(TweenTest, DelayIsWaitedBeforeStartingAndAgainAfterRestart) {
    TweenHandle h = floatTo(10.0f, 1.0f).setEase(Ease::Linear).setDelay(0.5f);
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(x.writes, 0) << "nothing happens during the delay";
    // The elapsed time leaves out the delay, while the tween already counts as playing.
    EXPECT_EQ(h.elapsed(), 0.0f);
    EXPECT_TRUE(h.isPlaying());
    // 1 s in total less the 0.5 s delay leaves half of the tween. Dropping the rest of the step
    // that ends the delay would make a tween's timing depend on the frame rate.
    tweens.update(0.75f, 0.75f);
    EXPECT_FLOAT_EQ(x.value, 5.0f) << "the time past the delay counts";
    EXPECT_FLOAT_EQ(h.elapsed(), 0.5f);

    h.restart();
    EXPECT_EQ(x.value, 0.0f) << "restart writes the start value at once";
    tweens.update(0.25f, 0.25f);
    // 0.25 s after the restart the delay still has 0.25 s to go. The next step crosses it as
    // before and reaches 5 again.
    EXPECT_EQ(x.value, 0.0f) << "and waits the delay again";
    tweens.update(0.75f, 0.75f);
    EXPECT_FLOAT_EQ(x.value, 5.0f);
}

TEST_F(TweenTest, PauseStopsTheClockAndPlayResumes) {
    TweenHandle h = floatTo(10.0f, 1.0f).setEase(Ease::Linear);
    tweens.update(0.5f, 0.5f);
    h.pause();
    // A whole duration passes during the pause. If the clock had gone on, the tween would be
    // finished and discarded here.
    tweens.update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(x.value, 5.0f);
    EXPECT_TRUE(h.isActive());
    EXPECT_FALSE(h.isPlaying());
    h.play();
    tweens.update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(x.value, 7.5f);
    EXPECT_FLOAT_EQ(h.elapsed(), 0.75f);
}

TEST_F(TweenTest, KillDiscardsAndKillWithCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        bool complete;
        // 1 leaves the default alone, 2 becomes a yoyo, which completes on its start value 0, and
        // a negative count becomes an endless Restart.
        int loops;
        float runBefore;
        float expected;
        int completions;
    };
    // clang-format off
    const Case cases[] = {
        {"kill", false, 1, 0.5f, 5.0f, 0},
        {"kill completing", true, 1, 0.5f, 10.0f, 1},
        {"kill completing before the first update", true, 1, 0.0f, 10.0f, 1},
        {"kill completing counted yoyo", true, 2, 0.5f, 0.0f, 1},
        {"kill completing endless restart: end of this cycle", true, -1, 2.5f, 10.0f, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x.value = 0.0f;
        int completed = 0;
        TweenHandle h = floatTo(10.0f, 1.0f).setEase(Ease::Linear).onComplete([&] { ++completed; });
        if (c.loops != 1) h.setLoops(c.loops, LoopType::Yoyo);
        // Replaces the Yoyo type that the line above has just set for the endless case. At 2.5 s
        // it is in its third cycle, and completing goes to the end of that cycle, 10, since there
        // is no last one.
        if (c.loops < 0) h.setLoops(-1, LoopType::Restart);
        run(tweens, c.runBefore);
        h.kill(c.complete);
        EXPECT_FALSE(h.isActive());
        EXPECT_FLOAT_EQ(x.value, c.expected);
        // A completing kill reports completion just once, even with cycles still to play, and a
        // plain kill does not report it.
        EXPECT_EQ(completed, c.completions);
        tweens.update(1.0f, 1.0f);
        EXPECT_FLOAT_EQ(x.value, c.expected) << "a killed tween writes nothing more";
    }
}

TEST_F(TweenTest, StaleHandleDoesNothingEvenWhenItsSlotIsReused) {
    TweenHandle old = floatTo(10.0f, 0.5f);
    run(tweens, 0.5f);
    ASSERT_FALSE(old.isActive());
    // A second property keeps the two tweens apart: a write through the old handle would show in
    // the first float, an effect on the new tween in this one.
    Prop<float> y;
    TweenHandle fresh = tweens.to<float>(y.get(), y.set(), 4.0f, 1.0f).setEase(Ease::Linear);
    // Each call on the stale handle returns a handle, so the chain works and has no effect.
    old.pause().setEase(Ease::InBack).restart().kill(true);
    old.kill();
    EXPECT_TRUE(fresh.isPlaying()) << "the old handle must not reach the record that took its slot";
    EXPECT_EQ(x.value, 10.0f);
    tweens.update(0.5f, 0.5f);
    // Shows that nothing of the chain came through: a pause would have left 0, and InBack at one
    // half is about -0.09, which would give a negative value.
    EXPECT_FLOAT_EQ(y.value, 2.0f);
    EXPECT_FALSE(TweenHandle().isActive());
    // A default-constructed handle behaves like a stale one.
    TweenHandle().kill(true);
}

TEST_F(TweenTest, KeptTweenStaysAtItsEndAndPlayReplaysIt) {
    int completed = 0;
    TweenHandle h =
        floatTo(10.0f, 1.0f).setEase(Ease::Linear).setAutoKill(false).onComplete([&] { ++completed; });
    run(tweens, 1.5f);
    EXPECT_EQ(x.value, 10.0f);
    EXPECT_TRUE(h.isActive());
    // A finished tween that is kept is active but no longer playing. Telling the two apart matters
    // to code that waits for a tween by its handle.
    EXPECT_FALSE(h.isPlaying());
    EXPECT_EQ(completed, 1);

    h.play();
    // The start value is written by play itself, before the next update.
    EXPECT_EQ(x.value, 0.0f) << "playing a finished tween replays it from its start";
    tweens.update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(x.value, 5.0f);
    run(tweens, 0.5f);
    // The completion callback survives the first play and runs again on the second.
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, ScaledTweensStopUnderTimeScaleZeroAndRealTimeOnesRun) {
    Prop<float> real;
    floatTo(10.0f, 1.0f).setEase(Ease::Linear);
    tweens.to<float>(real.get(), real.set(), 10.0f, 1.0f).setEase(Ease::Linear).setUnscaled();
    for (int i = 0; i < 4; ++i)
        tweens.update(0.0f, 0.125f);
    // Four steps carry no scaled time, and their real time adds up to 0.5 s, half of the unscaled
    // tween.
    EXPECT_EQ(x.value, 0.0f);
    EXPECT_FLOAT_EQ(real.value, 5.0f);
}

TEST_F(TweenTest, TweenOfAGoneTargetIsDroppedWithoutWritingOrCallingBack) {
    bool alive = true;
    int completed = 0;
    int updates = 0;
    TweenHandle h =
        floatTo(10.0f, 1.0f, {[&] { return alive; }, nullptr}).onComplete([&] { ++completed; }).onUpdate([&] {
            ++updates;
        });
    tweens.update(0.25f, 0.25f);
    const int writes = x.writes;
    alive = false;
    // The liveness check comes before the setter in an update, so a setter that refers to a
    // destroyed object is not run.
    tweens.update(0.25f, 0.25f);
    // Completing the dropped tween must not make up for the end value or the callback, since both
    // could touch the target.
    h.kill(true);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(x.writes, writes);
    // The one update comes from the step taken while the target was alive.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completed, 0);

    Prop<float> never;
    tweens.to<float>(never.get(), never.set(), 1.0f, 1.0f, {[] { return false; }, nullptr}).from(5.0f);
    tweens.update(1.0f, 1.0f);
    EXPECT_EQ(never.writes, 0) << "not even from() writes to a gone target";
}

TEST_F(TweenTest, KillTargetStopsOnlyThatTargetsTweensAndCalls) {
    // Only the addresses matter here: a target is identified by its pointer and its value is not
    // looked at.
    const int a = 0, b = 0;
    Prop<float> y;
    int called = 0;
    floatTo(10.0f, 1.0f, {{}, &a});
    floatTo(20.0f, 1.0f, {{}, &a});
    TweenHandle other = tweens.to<float>(y.get(), y.set(), 5.0f, 1.0f, {{}, &b});
    tweens.delayedCall(0.5f, [&] { ++called; }, false, {{}, &a});

    EXPECT_TRUE(tweens.isTweening(&a));
    // Two tweens and one delayed call carry this pointer. Calls are counted along with tweens, so
    // 3.
    EXPECT_EQ(tweens.killTarget(&a), 3);
    EXPECT_FALSE(tweens.isTweening(&a));
    EXPECT_EQ(tweens.killTarget(nullptr), 0);
    EXPECT_FALSE(tweens.isTweening(nullptr));
    run(tweens, 1.0f);
    EXPECT_EQ(x.writes, 0);
    EXPECT_EQ(called, 0);
    // The other target's tween has run its full second, so it ended by itself and was not killed.
    EXPECT_EQ(y.value, 5.0f);
    EXPECT_FALSE(other.isActive());

    // A paused tween still belongs to its target. The second argument of isTweening narrows the
    // question to tweens that are playing.
    TweenHandle paused = tweens.to<float>(y.get(), y.set(), 0.0f, 1.0f, {{}, &b}).pause();
    EXPECT_TRUE(tweens.isTweening(&b));
    EXPECT_FALSE(tweens.isTweening(&b, true)) << "a paused tween is not playing";
    paused.kill();
}

TEST_F(TweenTest, ThrowingSetterIsLoggedAndDropsOnlyThatTween) {
    engine::LogCapture log;
    Prop<float> y;
    // Reading works and writing throws, so the exception comes out of the first update. It must
    // not escape from there, or the tweens that follow would miss their step.
    tweens.to<float>([] { return 0.0f; }, [](const float&) { throw std::runtime_error("setter broke"); },
                     1.0f, 1.0f);
    TweenHandle good = tweens.to<float>(y.get(), y.set(), 1.0f, 1.0f);
    tweens.update(0.5f, 0.5f);
    // The second step would log the error again if the broken tween were still in the system.
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(log.count("setter broke"), 1) << "logged once, then the tween is gone";
    // The remaining entry is the tween created after the broken one, which goes on being stepped.
    EXPECT_EQ(tweens.activeCount(), 1);
    EXPECT_TRUE(good.isActive());
    EXPECT_GT(y.value, 0.0f);
}

// Missing functions are refused when the tween is created, wrong use of a handle when the call is
// made. std::invalid_argument derives from std::logic_error, so the checks for the latter would
// accept either.
TEST_F(TweenTest, MisuseThrows) {
    EXPECT_THROW(tweens.to<float>(nullptr, x.set(), 1.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(tweens.delayedCall(1.0f, nullptr), std::invalid_argument);
    TweenHandle h = floatTo(1.0f, 1.0f);
    EXPECT_THROW(h.from(glm::vec3(1.0f)), std::logic_error) << "value type differs";
    // One step is enough to start the tween. After that its start value is in use and from can no
    // longer change it.
    tweens.update(0.1f, 0.1f);
    EXPECT_THROW(h.from(0.0f), std::logic_error) << "already started";
    Prop<glm::vec3> p;
    // The value type matches here, so it is the kind of tween that is refused: a punch has no
    // separate end for from to swap with.
    EXPECT_THROW(tweens.punch(p.get(), p.set(), {1, 0, 0}, 1.0f).from(glm::vec3(1.0f)), std::logic_error);
}

} // namespace
