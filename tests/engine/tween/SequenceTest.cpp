/*
 * Checks sequences, which put tweens, gaps and callbacks on one timeline and play them as a single
 * tween. Once added, a tween is driven by the sequence alone: its own handle can no longer pause
 * or kill it, and it is discarded along with the sequence. The fixture supplies linear tweens, so
 * that values can be read straight off the time, and a log in which callbacks record their order.
 * Building has to be finished before the first update, since a started sequence refuses additions.
 */
#include "engine/tween/TweenSystem.h"

#include "TweenTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::TweenHandle;
using engine::TweenSystem;
using tweentest::Prop;
using tweentest::run;
using Log = std::vector<std::string>;

class SequenceTest : public ::testing::Test {
  protected:
    TweenHandle linear(Prop<float>& p, float end, float duration) {
        return tweens.to<float>(p.get(), p.set(), end, duration).setEase(Ease::Linear);
    }
    // The returned function copies the text but keeps a pointer to the fixture, so it must not run
    // after the fixture is gone.
    std::function<void()> note(const std::string& what) {
        return [this, what] { log.push_back(what); };
    }

    TweenSystem tweens;
    Prop<float> a, b, c;
    Log log;
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackPlayInTimelineOrder) {
    Sequence s = tweens.sequence()
                     .append(linear(a, 1.0f, 1.0f).onComplete(note("A")))
                     .join(linear(b, 1.0f, 0.5f).onComplete(note("B")))
                     .appendInterval(0.5f)
                     .appendCallback(note("callback"))
                     .append(linear(c, 1.0f, 1.0f).onComplete(note("C")))
                     .onComplete(note("sequence"));
    // 1 s for the first tween, 0.5 s of interval and 1 s for the last. The joined tween ends at
    // 0.5 s, inside the first one, and adds nothing.
    EXPECT_FLOAT_EQ(s.duration(), 2.5f);

    run(tweens, 0.25f);
    EXPECT_FLOAT_EQ(a.value, 0.25f);
    EXPECT_FLOAT_EQ(b.value, 0.5f) << "joined: runs alongside the previous tween";
    run(tweens, 1.0f);
    // At 1.25 s: the joined tween finished at 0.5 s, the first one at 1 s, and the callback waits
    // until 1.5 s.
    EXPECT_EQ(log, (Log{"B", "A"}));
    EXPECT_EQ(c.writes, 0) << "untouched before its slot";
    run(tweens, 0.75f);
    EXPECT_EQ(log, (Log{"B", "A", "callback"}));
    // At 2 s the last tween, which began at 1.5 s, is half done.
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    run(tweens, 0.5f);
    EXPECT_EQ(log, (Log{"B", "A", "callback", "C", "sequence"}));
    EXPECT_EQ(c.value, 1.0f);
    EXPECT_FALSE(s.isActive());
    EXPECT_EQ(tweens.activeCount(), 0) << "the tweens inside go with it";
}

TEST_F(SequenceTest, InsertPlacesAtATimeAndANestedDelayShiftsTheTween) {
    Sequence s = tweens.sequence()
                     .insert(1.0f, linear(a, 1.0f, 1.0f))
                     .insertCallback(0.5f, note("half"))
                     .append(linear(b, 1.0f, 0.5f).setDelay(0.25f));
    // The append goes to time 0, so the second tween waits until 0.25 s and ends at 0.75 s, while
    // the inserted one covers 1 s to 2 s. Appending after the inserted tween would have given 2.75
    // s.
    EXPECT_FLOAT_EQ(s.duration(), 2.0f) << "insert does not move the end where append goes";
    run(tweens, 0.25f);
    EXPECT_EQ(b.writes, 1) << "reached its start after its delay";
    EXPECT_EQ(b.value, 0.0f);
    run(tweens, 0.25f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    EXPECT_EQ(log, (Log{"half"}));
    EXPECT_EQ(a.writes, 0);
    run(tweens, 1.0f);
    // At 1.5 s the inserted tween is halfway.
    EXPECT_FLOAT_EQ(a.value, 0.5f);
}

TEST_F(SequenceTest, ATweenReadsItsStartWhenTheTimelineReachesIt) {
    // The second tween reads 5 as its start at 1 s, so its relative end is 10 and 1.5 s shows 7.5.
    // Reading the start while building would have made it run from 0 to 5.
    tweens.sequence().append(linear(a, 5.0f, 1.0f)).append(linear(a, 5.0f, 1.0f).setRelative());
    run(tweens, 1.5f);
    EXPECT_FLOAT_EQ(a.value, 7.5f);
    run(tweens, 0.5f);
    EXPECT_EQ(a.value, 10.0f);
}

TEST_F(SequenceTest, LoopsOfEachKind) {
    struct Checkpoint {
        float time, value;
    };
    struct Case {
        LoopType type;
        std::vector<Checkpoint> checkpoints; // two 1 s tweens of one value: 0 -> 10 -> 20
        // The callback at time 0 counts once in each of the two cycles, also in the yoyo cycle
        // that runs backwards.
        int startCallbacks;
    };
    // clang-format off
    const Case cases[] = {
        {LoopType::Restart, {{0.5f, 5}, {1.5f, 15}, {2.5f, 5}, {3.5f, 15}, {4.0f, 20}}, 2},
        {LoopType::Yoyo, {{1.5f, 15}, {2.5f, 15}, {3.5f, 5}, {4.0f, 0}}, 2},
        {LoopType::Incremental, {{1.5f, 15}, {2.5f, 25}, {3.5f, 35}, {4.0f, 40}}, 2},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        // Drops whatever the previous case left, and the value is reset because the first tween
        // reads its start from it.
        tweens.clear();
        a.value = 0.0f;
        int starts = 0, completions = 0;
        Sequence s = tweens.sequence()
                         .appendCallback([&] { ++starts; })
                         .append(linear(a, 10.0f, 1.0f))
                         .append(linear(a, 20.0f, 1.0f))
                         .setLoops(2, k.type)
                         .onComplete([&] { ++completions; });
        float now = 0.0f;
        for (const Checkpoint& p : k.checkpoints) {
            // Checkpoints are absolute times but run takes a length, so only the difference is
            // played. With Incremental, 2.5 s is 0.5 s into the second cycle, which adds the first
            // cycle's 20 to 5.
            run(tweens, p.time - now);
            now = p.time;
            EXPECT_FLOAT_EQ(a.value, p.value) << "at " << p.time << " s";
        }
        run(tweens, 1.0f);
        EXPECT_EQ(starts, k.startCallbacks);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(s.isActive());
    }
}

TEST_F(SequenceTest, EndlessSequenceKeepsLooping) {
    Sequence s = tweens.sequence().append(linear(a, 10.0f, 1.0f)).setLoops(-1, LoopType::Yoyo);
    run(tweens, 5.25f);
    // Five cycles of 1 s are over and the sixth runs backwards: 10 - 0.25 * 10 = 7.5.
    EXPECT_FLOAT_EQ(a.value, 7.5f);
    EXPECT_TRUE(s.isPlaying());
}

// A plain kill freezes the values where they are and calls nobody. A completing kill moves even
// the tween that has not started to its end, and runs the callbacks still ahead in timeline order,
// with the completion last.
TEST_F(SequenceTest, KillStopsEverythingAndKillWithCompleteFinishesTheTimeline) {
    struct Case {
        bool complete;
        float a, b;
        Log log;
    };
    for (const Case& k : {Case{false, 5.0f, 0.0f, {}}, Case{true, 10.0f, 10.0f, {"callback", "sequence"}}}) {
        SCOPED_TRACE(k.complete);
        log.clear();
        a = {};
        b = {};
        TweenHandle first = linear(a, 10.0f, 1.0f);
        Sequence s = tweens.sequence()
                         .append(first)
                         .appendCallback(note("callback"))
                         .append(linear(b, 10.0f, 1.0f))
                         .onComplete(note("sequence"));
        run(tweens, 0.5f);
        s.kill(k.complete);
        EXPECT_FALSE(s.isActive());
        EXPECT_FALSE(first.isActive());
        run(tweens, 2.0f);
        EXPECT_FLOAT_EQ(a.value, k.a);
        EXPECT_FLOAT_EQ(b.value, k.b);
        EXPECT_EQ(log, k.log);
    }
}

TEST_F(SequenceTest, RestartRewindsEveryTweenAndPlayReplaysAKeptSequence) {
    Sequence s = tweens.sequence()
                     .append(linear(a, 10.0f, 1.0f))
                     .append(linear(b, 10.0f, 1.0f))
                     .setDelay(0.5f)
                     .setAutoKill(false);
    run(tweens, 2.0f);
    // 0.5 s goes to the delay, leaving 1.5 s of timeline: the first tween is done and the second
    // is halfway.
    EXPECT_FLOAT_EQ(a.value, 10.0f);
    EXPECT_FLOAT_EQ(b.value, 5.0f);
    s.restart();
    // Both values are back before any update, including the one whose tween had already finished.
    EXPECT_EQ(a.value, 0.0f);
    EXPECT_EQ(b.value, 0.0f);
    run(tweens, 1.0f);
    EXPECT_FLOAT_EQ(a.value, 5.0f) << "the sequence's own delay is waited again";
    run(tweens, 2.0f);
    // 3 s since the restart is past the 2.5 s of delay and timeline. With auto-kill off the
    // sequence stays alive but stopped, which is the state in which play starts it over.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isActive());
    s.play();
    EXPECT_EQ(a.value, 0.0f);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(SequenceTest, TweensInsideAreControlledByTheSequenceOnly) {
    TweenHandle inside = linear(a, 10.0f, 1.0f);
    Sequence s = tweens.sequence().append(inside);
    EXPECT_TRUE(inside.isNested());
    // Both are ignored on a tween inside a sequence, which the value of 5 after half a second
    // confirms.
    inside.pause();
    inside.kill();
    EXPECT_TRUE(inside.isActive());
    run(tweens, 0.5f);
    EXPECT_FLOAT_EQ(a.value, 5.0f);

    EXPECT_THROW(tweens.sequence().append(inside), std::logic_error) << "already in a sequence";
    EXPECT_THROW(s.append(linear(b, 1.0f, 1.0f)), std::logic_error) << "the sequence has started";
    Sequence fresh = tweens.sequence();
    // A delayed call cannot be nested, and neither can an endless tween, whose length would leave
    // the timeline without an end.
    EXPECT_THROW(fresh.append(tweens.delayedCall(1.0f, [] {})), std::logic_error);
    EXPECT_THROW(fresh.append(linear(b, 1.0f, 1.0f).setLoops(-1)), std::logic_error);
    fresh.append(TweenHandle());
    // A zero duration also shows that the two rejected appends above left nothing behind on the
    // timeline.
    EXPECT_EQ(fresh.duration(), 0.0f) << "a stale tween is skipped";
}

TEST_F(SequenceTest, GoneTargetsDropATweenInsideOrTheWholeSequence) {
    bool aAlive = true, sequenceAlive = true;
    tweens.sequence({[&] { return sequenceAlive; }, nullptr})
        .append(tweens.to<float>(a.get(), a.set(), 1.0f, 1.0f, {[&] { return aAlive; }, nullptr}))
        .join(linear(b, 1.0f, 2.0f))
        .onComplete(note("sequence"));
    run(tweens, 0.5f);
    aAlive = false;
    // Write counts are compared instead of values, so that even a write of an unchanged value
    // would be noticed.
    const int aWrites = a.writes;
    run(tweens, 0.5f);
    EXPECT_EQ(a.writes, aWrites);
    EXPECT_FLOAT_EQ(b.value, 0.5f) << "the rest of the sequence plays on";
    // Now the target of the sequence itself is gone: the joined tween stops halfway although its
    // own target was never in question, and the completion is not called.
    sequenceAlive = false;
    const int bWrites = b.writes;
    run(tweens, 2.0f);
    EXPECT_EQ(b.writes, bWrites);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.activeCount(), 0);
}

} // namespace
