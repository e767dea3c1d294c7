/*
 * Covers calls that TweenSystem holds back for a time and then fires from update. A delayed call
 * shares the tween handle, so pause, play, restart and kill act on it, and it leaves the system
 * once it has fired. Time moves only when a test passes steps to update, the scaled step first and
 * the real one second.
 */
#include "engine/tween/TweenSystem.h"

#include "TweenTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::TweenHandle;
using engine::TweenSystem;
using tweentest::run;

TEST(DelayedCall, FiresOnceWhenItsDelayHasPassed) {
    TweenSystem tweens;
    int calls = 0;
    TweenHandle h = tweens.delayedCall(0.5f, [&] { ++calls; });
    EXPECT_FLOAT_EQ(h.duration(), 0.5f);
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(h.elapsed(), 0.25f);
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.isActive());
    run(tweens, 1.0f);
    EXPECT_EQ(calls, 1);
}

TEST(DelayedCall, ZeroDelayWaitsForTheNextUpdate) {
    TweenSystem tweens;
    int calls = 0;
    tweens.delayedCall(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    tweens.update(0.0f, 0.0f);
    EXPECT_EQ(calls, 1);
}

TEST(DelayedCall, RealTimeCallsFireUnderTimeScaleZeroAndScaledOnesWait) {
    TweenSystem tweens;
    int scaled = 0, real = 0;
    tweens.delayedCall(0.25f, [&] { ++scaled; });
    tweens.delayedCall(
        0.25f, [&] { ++real; }, true);
    // Four steps add up to 0 s of scaled time and 0.5 s of real time, so only the real-time call
    // gets past its 0.25 s.
    for (int i = 0; i < 4; ++i)
        tweens.update(0.0f, 0.125f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    tweens.update(0.25f, 0.0f);
    EXPECT_EQ(scaled, 1);
}

TEST(DelayedCall, PauseHoldsItRestartWaitsAgainAndKillCompletingCallsItNow) {
    TweenSystem tweens;
    int calls = 0;
    TweenHandle h = tweens.delayedCall(0.5f, [&] { ++calls; });
    tweens.update(0.25f, 0.25f);
    h.pause();
    run(tweens, 1.0f);
    EXPECT_EQ(calls, 0);
    // 0.25 s had been waited before the pause. Without the restart, the next 0.25 s would reach
    // 0.5 s and fire.
    h.play().restart();
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(calls, 0) << "restart waits the whole delay again";
    h.kill(true);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.isActive());

    TweenHandle dropped = tweens.delayedCall(0.1f, [&] { ++calls; });
    dropped.kill();
    run(tweens, 1.0f);
    EXPECT_EQ(calls, 1);
}

TEST(DelayedCall, CallOfAGoneTargetIsDropped) {
    TweenSystem tweens;
    bool alive = true;
    int calls = 0;
    TweenHandle h = tweens.delayedCall(0.5f, [&] { ++calls; }, false, {[&] { return alive; }, nullptr});
    tweens.update(0.25f, 0.25f);
    // The target goes away halfway, so the update that reaches 0.5 s has to ask for it before
    // calling.
    alive = false;
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(h.isActive());
}

} // namespace
