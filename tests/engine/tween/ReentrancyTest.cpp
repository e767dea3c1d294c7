/*
 * Exercises TweenSystem while it is being changed from inside its own callbacks: creating,
 * killing, clearing, restarting and updating during an update. Entries are stepped in the order
 * they were created, and several tests depend on that to place a callback before or after another
 * tween's turn. What a callback creates is left for the next update, and handles to entries that
 * are gone do nothing.
 */
#include "engine/tween/TweenSystem.h"

#include "TweenTestSupport.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Ease;
using engine::TweenHandle;
using engine::TweenSystem;
using tweentest::Prop;
using tweentest::run;

TEST(Reentrancy, WhatACallbackCreatesFirstStepsInTheNextUpdate) {
    TweenSystem tweens;
    Prop<float> x, y;
    TweenHandle second;
    tweens.to<float>(x.get(), x.set(), 1.0f, 0.5f).onComplete([&] {
        second = tweens.to<float>(y.get(), y.set(), 1.0f, 1.0f).setEase(Ease::Linear);
    });
    int fired = 0;
    // The inner call also has a delay of zero, so it would fire at once if entries added during an
    // update were stepped in that same update.
    tweens.delayedCall(0.0f, [&] { tweens.delayedCall(0.0f, [&] { ++fired; }); });
    tweens.update(0.5f, 0.5f);
    EXPECT_TRUE(second.isPlaying());
    EXPECT_EQ(y.writes, 0);
    EXPECT_EQ(fired, 0);
    tweens.update(0.5f, 0.5f);
    // One step of 0.5 s on a 1 s linear tween. Had it also been stepped in the update that created
    // it, the value would be 1.
    EXPECT_FLOAT_EQ(y.value, 0.5f);
    EXPECT_EQ(fired, 1);
}

TEST(Reentrancy, CallbacksMayKillTweensBeforeAfterAndThemselves) {
    TweenSystem tweens;
    Prop<float> before, self, after;
    TweenHandle hb = tweens.to<float>(before.get(), before.set(), 1.0f, 1.0f);
    TweenHandle hs = tweens.to<float>(self.get(), self.set(), 1.0f, 1.0f);
    TweenHandle ha = tweens.to<float>(after.get(), after.set(), 1.0f, 1.0f);
    int updates = 0;
    hs.onUpdate([&] {
        ++updates;
        hb.kill();
        ha.kill();
        // Completing itself would normally report an update again, so without a guard this
        // callback would re-enter itself.
        hs.kill(true);
    });
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(before.writes, 1) << "stepped before the callback ran";
    EXPECT_EQ(after.writes, 0) << "killed before its turn: not stepped";
    EXPECT_EQ(self.value, 1.0f) << "killed completing from its own callback: jumps to its end";
    EXPECT_EQ(tweens.activeCount(), 0);
    run(tweens, 1.0f);
    EXPECT_EQ(updates, 1) << "a running callback is not entered again through its own tween";
}

TEST(Reentrancy, ClearFromACallbackStopsEverythingAndKeepsWhatIsCreatedAfterIt) {
    TweenSystem tweens;
    Prop<float> x, y, z;
    int completions = 0;
    TweenHandle later;
    // Created first, so that it clears the system before the two tweens below get their turn. Both
    // steps are long enough to have written something otherwise.
    tweens.delayedCall(0.0f, [&] {
        tweens.clear();
        later = tweens.to<float>(z.get(), z.set(), 1.0f, 1.0f).setEase(Ease::Linear);
    });
    tweens.to<float>(x.get(), x.set(), 1.0f, 0.1f).onComplete([&] { ++completions; });
    TweenHandle inSequence = tweens.to<float>(y.get(), y.set(), 1.0f, 1.0f);
    tweens.sequence().append(inSequence).onComplete([&] { ++completions; });

    tweens.update(0.5f, 0.5f);
    EXPECT_EQ(x.writes, 0);
    EXPECT_EQ(y.writes, 0);
    EXPECT_EQ(completions, 0) << "clear calls nobody back";
    EXPECT_FALSE(inSequence.isActive());
    // Only the tween created after the clear is left.
    EXPECT_EQ(tweens.activeCount(), 1);
    tweens.update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(z.value, 0.5f);
}

TEST(Reentrancy, ClearOutsideAnUpdateGivesThePoolBackAndOldHandlesStayInert) {
    TweenSystem tweens;
    Prop<float> x;
    std::vector<TweenHandle> old;
    for (int i = 0; i < 600; ++i)
        old.push_back(tweens.to<float>(x.get(), x.set(), 1.0f, 1.0f));
    tweens.clear();
    EXPECT_EQ(tweens.activeCount(), 0);
    TweenHandle fresh = tweens.to<float>(x.get(), x.set(), 2.0f, 1.0f);
    for (TweenHandle& h : old) {
        EXPECT_FALSE(h.isActive());
        // Killing through every old handle must not hit the new tween, even if it took over one of
        // their slots.
        h.kill();
    }
    EXPECT_TRUE(fresh.isActive());
    tweens.update(1.0f, 1.0f);
    EXPECT_EQ(x.value, 2.0f);
}

TEST(Reentrancy, ControlsOnARunningTweenOrSequenceFromItsOwnCallbacks) {
    TweenSystem tweens;
    Prop<float> x, y;
    // A kept tween restarted from its own completion plays again.
    int completions = 0;
    TweenHandle kept =
        tweens.to<float>(x.get(), x.set(), 1.0f, 0.5f).setEase(Ease::Linear).setAutoKill(false);
    kept.onComplete([&] {
        // Restarts only on the first completion, otherwise the tween would play forever and the
        // count of 2 below would not hold.
        if (++completions == 1) kept.restart();
    });
    // A sequence that kills itself, completing, from one of its callbacks.
    int sequenceDone = 0;
    // Declared before it is built so that the callback can capture it by reference. The callback
    // runs in a later update, when the assignment has been made.
    engine::Sequence s;
    s = tweens.sequence()
            .append(tweens.to<float>(y.get(), y.set(), 1.0f, 0.5f))
            .appendCallback([&] { s.kill(true); })
            .appendInterval(1.0f)
            .onComplete([&] { ++sequenceDone; });
    run(tweens, 0.75f);
    EXPECT_TRUE(kept.isPlaying());
    // The first play ends at 0.5 s, so 0.25 s of the second play has passed by 0.75 s, half of its
    // duration.
    EXPECT_FLOAT_EQ(x.value, 0.5f);
    // Left alone, the sequence would last 1.5 s because of the interval, so a completion by 0.75 s
    // can only come from the kill.
    EXPECT_EQ(sequenceDone, 1);
    EXPECT_FALSE(s.isActive());
    run(tweens, 0.25f);
    EXPECT_EQ(completions, 2);
}

TEST(Reentrancy, UpdateFromInsideACallbackIsRefusedAndLogged) {
    TweenSystem tweens;
    engine::LogCapture log;
    int calls = 0;
    tweens.delayedCall(0.0f, [&] {
        ++calls;
        // The step would be long enough for anything waiting, but the call has to return without
        // stepping and leave the outer update working.
        tweens.update(1.0f, 1.0f);
    });
    tweens.update(0.1f, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("inside a tween callback"));
}

} // namespace
