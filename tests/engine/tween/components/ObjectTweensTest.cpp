// Tweens bound to scene objects: they run in the frame, stop with their object, and die with a clear.

#include "engine/tween/components/ObjectTweens.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/components/TweenDriver.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Tweens is shared static state, so it is cleared both before and after each test. Without that,
// tweens left by one test would count in the next one's activeCount().
struct ObjectTweensTest : ::testing::Test {
    void SetUp() override {
        Log::setTerminalEcho(false);
        Tweens::clear();
        // The world gets the driver by pointer. A plain World needs it as a system before its
        // frames move any tween.
        world.addSystem(&driver);
    }
    void TearDown() override { Tweens::clear(); }
    // Runs n frames of 1/60 s each, so 30 frames are half a second and 60 a full one.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(1 / 60.0f);
    }
    World world;
    TweenDriver driver;
};
} // namespace

TEST_F(ObjectTweensTest, AMoveRunsInTheFrameAndEndsOnItsValue) {
    Transform& t = world.createObject("o").transform();
    ObjectTweens::move(t, {0, 0, 10}, 1.0f).setEase(Ease::Linear);
    frames(30);
    // After 30 of 60 frames a linear move to 10 is at about 5. One frame moves it by 10/60, about
    // 0.17, so the tolerance of 0.2 allows for being one frame off.
    EXPECT_NEAR(t.position().z, 5.0f, 0.2f);
    // This makes 61 frames, one more than the duration needs, so rounding in the summed frame
    // times can't leave the move short. The end value is then compared exactly.
    frames(31);
    EXPECT_EQ(t.position(), glm::vec3(0, 0, 10));
}

TEST_F(ObjectTweensTest, ATweenOfARemovedObjectIsDroppedWithoutHarm) {
    SceneObject& o = world.createObject("o");
    bool completed = false;
    ObjectTweens::move(o.transform(), {0, 0, 10}, 1.0f).onComplete([&] { completed = true; });
    frames(5);
    world.destroy(o);
    // The move would have ended in about 60 frames, so 100 are enough for onComplete to run if the
    // tween had outlived its object.
    frames(100);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::system().activeCount(), 0);
}

TEST_F(ObjectTweensTest, RealTimeCallsFireUnderATimeScaleOfZeroAndTheClearKillsEverything) {
    SceneObject& o = world.createObject("o");
    // With a time scale of 0 scaled time stands still, while real time still goes on with each
    // frame.
    Time::setTimeScale(0);
    int scaled = 0, real = 0;
    Tweens::delayedCall(0.5f, [&] { ++scaled; });
    Tweens::delayedCall(
        0.5f, [&] { ++real; }, true);
    ObjectTweens::scale(o.transform(), {2, 2, 2}, 0.5f);
    // 40 frames are about 0.67 s, past the 0.5 s that both calls and the scale tween were given.
    // What has not happened by now is held back by the time scale and not by its delay.
    frames(40);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1)) << "scaled tweens wait";
    // This call is still pending when clear() comes. The 40 frames after it go well past its 0.1
    // s, so real would reach 2 if it had survived.
    Tweens::delayedCall(
        0.1f, [&] { ++real; }, true);
    Tweens::clear();
    frames(40);
    EXPECT_EQ(real, 1);
    // The count also covers the scaled call and the scale tween, which were still waiting when the
    // clear came.
    EXPECT_EQ(Tweens::system().activeCount(), 0);
}

// Covers the two states in which a tween stays in the system without running: paused before its
// end, and finished with auto-kill off. Neither writes to its object any more, so its removal
// can't depend on the next write.
TEST_F(ObjectTweensTest, PausedAndKeptTweensOfARemovedObjectAreFreedInTheNextFrame) {
    struct Case {
        const char* name;
        bool pause, keep;
    };
    for (const Case& c : {Case{"paused", true, false}, Case{"completed and kept", false, true}}) {
        SCOPED_TRACE(c.name);
        Tweens::clear();
        SceneObject& o = world.createObject("o");
        TweenHandle h = ObjectTweens::move(o.transform(), {0, 0, 1}, 0.1f);
        if (c.keep) h.setAutoKill(false);
        if (c.pause) h.pause();
        // The move lasts 0.1 s, which is 6 frames, so after 10 the kept tween is finished and the
        // paused one has not moved on.
        frames(10);
        // Shows that the tween is still held before the object goes. Otherwise the count of 0
        // below would prove nothing.
        ASSERT_EQ(Tweens::system().activeCount(), 1);
        world.destroy(o);
        world.fixedFrame(60);
        EXPECT_EQ(Tweens::system().activeCount(), 0);
    }
}

namespace {
/// Schedules a delayed call from its frame tick once, in the frame it is armed for.
class CallMaker : public Component {
  public:
    // Compared with the world's frame count in each tick. A value of -1 matches no frame, which
    // leaves the call to the test body.
    long armedFrame = 0;
    bool realTime = false;
    float delay = 0.1f;
    // Stays 0 until the call fires, and the test's loop uses that to know when to stop.
    long firedFrame = 0;
    void update() override {
        if (Time::frameCount() == armedFrame)
            ObjectTweens::delayedCall(
                *this, delay, [this] { firedFrame = Time::frameCount(); }, realTime);
    }
};
} // namespace

TEST_F(ObjectTweensTest, DelayedCallsMadeInAFrameFireExactlyTheirDelayLater) {
    // Made in frame 10 (whose time is 10/60 s), a call of 0.1 s fires in frame 16, like an invocation;
    // made between frames 10 and 11, likewise.
    struct Case {
        const char* name;
        bool realTime, inFrame;
        float delay;
        // The frame in which the call must fire, counted at 60 frames a second from frame 10: 0.1
        // s is 6 frames, giving 16, and 1 s is 60 frames, giving 70. A delay of 0 still waits for
        // the next frame, 11.
        long expected;
    };
    // clang-format off
    const Case cases[] = {
        {"scaled, in a tick",          false, true,  0.1f, 16},
        {"real time, in a tick",       true,  true,  0.1f, 16},
        {"real time, in a tick, 0 s",  true,  true,  0.0f, 11},
        {"real time, 1 s",             true,  true,  1.0f, 70},
        {"scaled, between frames",     false, false, 0.1f, 16},
        {"real time, between frames",  true,  false, 0.1f, 16},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::clear();
        // The expected values are absolute frame numbers, so each case runs in a new World and
        // counts its frames from 1.
        World w;
        TweenDriver d;
        w.addSystem(&d);
        auto& maker = w.createObject("maker").addComponent<CallMaker>();
        maker.realTime = c.realTime;
        maker.delay = c.delay;
        maker.armedFrame = c.inFrame ? 10 : -1;
        for (int n = 1; n <= 10; ++n)
            w.fixedFrame(60);
        if (!c.inFrame)
            ObjectTweens::delayedCall(
                maker, c.delay, [&] { maker.firedFrame = Time::frameCount(); }, c.realTime);
        // Stops at the first firing, or at frame 80, ten past the latest expected one. A call that
        // never fires leaves firedFrame at 0 and fails the comparison.
        for (int n = 11; n <= 80 && !maker.firedFrame; ++n)
            w.fixedFrame(60);
        EXPECT_EQ(maker.firedFrame, c.expected);
        // The driver is declared after the world and so is destroyed before it. It is taken out
        // first, so the world doesn't keep a pointer to a dead system.
        w.removeSystem(&d);
    }
}

TEST_F(ObjectTweensTest, AMoveEndsOnTheExactFrameOfItsDuration) {
    // Started between frames, a 0.5 s move writes its end value in frame 30 and not before.
    Transform& t = world.createObject("o").transform();
    bool done = false;
    ObjectTweens::move(t, {0, 0, 10}, 0.5f).setEase(Ease::Linear).onComplete([&] { done = true; });
    // 0.5 s is 30 frames of 1/60 s. After 29 of them the linear move stands near 9.67, so both the
    // value and the callback must still be short of the end.
    for (int n = 1; n <= 29; ++n)
        world.fixedFrame(60);
    EXPECT_FALSE(done);
    EXPECT_LT(t.position().z, 10.0f);
    world.fixedFrame(60);
    EXPECT_TRUE(done);
    EXPECT_EQ(t.position(), glm::vec3(0, 0, 10));
}
