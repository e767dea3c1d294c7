// Steady frames of the tween system allocate nothing. Counts every global operator new of the process.

#include "engine/tween/TweenSystem.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

using testing_support::gAllocations;

namespace {

using engine::LoopType;
using engine::TweenSystem;

// Takes the difference of a process-wide counter, so whatever allocates while frames runs is
// included. Being a template, it calls the lambda directly without wrapping it in a std::function.
template <class F> long allocationsDuring(F&& frames) {
    const long before = gAllocations;
    frames();
    return gAllocations - before;
}

TEST(TweenAllocation, RunningFramesOfEveryKindAllocateNothing) {
    TweenSystem tweens;
    // The callbacks keep references and pointers to elements, so neither vector may be resized
    // after this.
    std::vector<float> floats(400);
    std::vector<glm::vec3> vectors(200);
    glm::quat rotation(1, 0, 0, 0);
    int ticks = 0;
    for (float& f : floats) {
        tweens.to<float>([&f] { return f; }, [&f](const float& v) { f = v; }, 1.0f, 0.7f)
            .setLoops(-1, LoopType::Yoyo)
            .onUpdate([&ticks] { ++ticks; });
    }
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        glm::vec3* v = &vectors[i];
        auto get = [v] { return *v; };
        auto set = [v](const glm::vec3& value) { *v = value; };
        // Spreads the 200 vectors evenly: 50 each for plain, jump, punch and shake tweens.
        switch (i % 4) {
        case 0:
            tweens.to<glm::vec3>(get, set, {1, 2, 3}, 0.3f).setLoops(-1, LoopType::Incremental);
            break;
        case 1:
            tweens.jump(get, set, {0, 0, 4}, 1.0f, 2, 0.5f).setLoops(-1);
            break;
        case 2:
            tweens.punch(get, set, {0, 1, 0}, 0.4f).setLoops(-1);
            break;
        case 3:
            tweens.shake(get, set, {1, 1, 0}, 0.6f).setLoops(-1);
            break;
        }
    }
    tweens
        .to<glm::quat>([&] { return rotation; }, [&](const glm::quat& q) { rotation = q; },
                       glm::angleAxis(1.0f, glm::vec3(0, 1, 0)), 0.5f)
        .setLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < 20; ++i) {
        tweens.sequence()
            .append(tweens.to<float>([&floats, i] { return floats[i]; },
                                     [&floats, i](const float& v) { floats[i] = v; }, 2.0f, 0.25f))
            .appendCallback([&ticks] { ++ticks; })
            .appendInterval(0.1f)
            .setLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Incremental);
    }
    // These never come due: the test runs for about 5 seconds. They are there so that waiting
    // calls are part of each measured frame.
    for (int i = 0; i < 100; ++i)
        tweens.delayedCall(1000.0f, [&ticks] { ++ticks; });
    // One frame outside the measurement takes the work of starting the tweens.
    tweens.update(0.016f, 0.016f);

    const long allocations = allocationsDuring([&] {
        for (int frame = 0; frame < 300; ++frame)
            tweens.update(1.0f / 60.0f, 1.0f / 60.0f);
    });
    EXPECT_EQ(allocations, 0);
    // 400 float tweens ticking once in each of 300 frames make 120000, and the frame before
    // measuring adds more. This shows that the tweens were running while nothing was allocated.
    EXPECT_GT(ticks, 300 * 400);
}

TEST(TweenAllocation, TweensAndCallsRecycledThroughThePoolAllocateNothing) {
    TweenSystem tweens;
    std::vector<float> values(100);
    int calls = 0;
    // Each tween lasts 0.05 s and each frame 0.1 s, so a batch finishes in the frame after its
    // spawn and frees its places for the next.
    auto spawn = [&] {
        for (float& f : values)
            tweens.to<float>([&f] { return f; }, [&f](const float& v) { f = v; }, 1.0f, 0.05f);
    };
    // A repeating timer: each call schedules the next one.
    struct Timer {
        TweenSystem* tweens;
        int* calls;
        void operator()() const {
            ++*calls;
            // Schedules a copy of itself from inside its own call, so the system must accept new
            // calls while it is updating.
            tweens->delayedCall(0.02f, *this);
        }
    };
    for (int i = 0; i < 50; ++i)
        tweens.delayedCall(0.02f, Timer{&tweens, &calls});
    // Ten unmeasured frames let the pool grow to its working size; growth here is allowed, later
    // it is not.
    for (int frame = 0; frame < 10; ++frame) {
        spawn();
        tweens.update(0.1f, 0.1f);
    }
    const long allocations = allocationsDuring([&] {
        for (int frame = 0; frame < 200; ++frame) {
            spawn();
            tweens.update(0.1f, 0.1f);
        }
    });
    EXPECT_EQ(allocations, 0);
    // The 0.02 s delay is shorter than a frame, so 50 timers firing at least once in each of 200
    // frames give 10000 calls or more.
    EXPECT_GE(calls, 50 * 200);
}

} // namespace
