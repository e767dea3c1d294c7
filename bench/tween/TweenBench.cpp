// Update cost of the tween system per frame: many running tweens, waiting and firing delayed calls.
// The global operator new is replaced to report allocations per frame next to the times.

#include "engine/tween/TweenSystem.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

using testing_support::gAllocations;

namespace {

using engine::LoopType;
using engine::TweenSystem;

constexpr float kFrame = 1.0f / 60.0f;

/// Run the frames under measurement and report allocations per frame and items per second.
template <class Frame> void measure(benchmark::State& state, long items, Frame&& frame) {
    frame(); // warm-up: first steps read start values
    const long before = gAllocations;
    for (auto _ : state)
        frame();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations - before) /
                                                        static_cast<double>(state.iterations()));
    state.counters["items/s"] =
        benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_UpdateRunningFloatTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    TweenSystem tweens;
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        tweens.to<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 0.5f + 0.001f * (i % 500))
            .setLoops(-1, LoopType::Yoyo);
    }
    measure(state, state.range(0), [&] { tweens.update(kFrame, kFrame); });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_UpdateRunningFloatTweens)->Arg(1000)->Arg(10000);

void BM_UpdateRunningVec3Tweens(benchmark::State& state) {
    // A quarter each: straight moves, jumps, punches and shakes, each with a liveness check and a target.
    const auto count = static_cast<std::size_t>(state.range(0));
    TweenSystem tweens;
    std::vector<glm::vec3> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        glm::vec3* v = &values[i];
        auto get = [v] { return *v; };
        auto set = [v](const glm::vec3& x) { *v = x; };
        engine::TweenTarget target{[v] { return v != nullptr; }, v};
        switch (i % 4) {
        case 0:
            tweens.to<glm::vec3>(get, set, {1, 2, 3}, 0.8f, target).setLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            tweens.jump(get, set, {0, 0, 5}, 1.0f, 2, 0.8f, target).setLoops(-1);
            break;
        case 2:
            tweens.punch(get, set, {0, 0.5f, 0}, 0.8f, 10, 1.0f, target).setLoops(-1);
            break;
        case 3:
            tweens.shake(get, set, {0.3f, 0.3f, 0}, 0.8f, 10, 90.0f, true, target).setLoops(-1);
            break;
        }
    }
    measure(state, state.range(0), [&] { tweens.update(kFrame, kFrame); });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_UpdateRunningVec3Tweens)->Arg(10000);

void BM_UpdateWaitingDelayedCalls(benchmark::State& state) {
    TweenSystem tweens;
    int fired = 0;
    for (int i = 0; i < state.range(0); ++i)
        tweens.delayedCall(1.0e9f, [&fired] { ++fired; });
    measure(state, state.range(0), [&] { tweens.update(kFrame, kFrame); });
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_UpdateWaitingDelayedCalls)->Arg(1000);

/// A call that schedules itself again when it fires: every frame each of them fires and is recreated.
struct Repeat {
    TweenSystem* tweens;
    int* fired;
    void operator()() const {
        ++*fired;
        tweens->delayedCall(0.0f, *this);
    }
};

void BM_FireAndRescheduleDelayedCalls(benchmark::State& state) {
    TweenSystem tweens;
    int fired = 0;
    for (int i = 0; i < state.range(0); ++i)
        tweens.delayedCall(0.0f, Repeat{&tweens, &fired});
    measure(state, state.range(0), [&] { tweens.update(kFrame, kFrame); });
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_FireAndRescheduleDelayedCalls)->Arg(1000);

void BM_UpdateRunningSequences(benchmark::State& state) {
    // Three tweens and a callback per sequence, looping for ever.
    const auto count = static_cast<std::size_t>(state.range(0));
    TweenSystem tweens;
    std::vector<float> values(count * 3);
    int callbacks = 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto tween = [&](std::size_t k, float end) {
            float* v = &values[3 * i + k];
            return tweens.to<float>([v] { return *v; }, [v](const float& x) { *v = x; }, end, 0.3f);
        };
        tweens.sequence()
            .append(tween(0, 1.0f))
            .join(tween(1, 2.0f))
            .appendCallback([&callbacks] { ++callbacks; })
            .append(tween(2, 3.0f))
            .setLoops(-1, LoopType::Yoyo);
    }
    measure(state, state.range(0), [&] { tweens.update(kFrame, kFrame); });
    benchmark::DoNotOptimize(callbacks);
}
BENCHMARK(BM_UpdateRunningSequences)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
