// Cost of one frame of the loop with idle and ticking components.

#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {
/// Overrides no hook: the loop still visits it.
class Idle : public Component {};
/// Does a little work every frame.
class Ticking : public Component {
  public:
    float value = 0;
    void update() override { value += 0.5f; }
};

void FrameLoop(benchmark::State& state) {
    Log::setTerminalEcho(false);
    World world;
    const int idle = static_cast<int>(state.range(0));
    const int ticking = static_cast<int>(state.range(1));
    for (int i = 0; i < idle; ++i)
        world.createObject("idle").addComponent<Idle>();
    for (int i = 0; i < ticking; ++i)
        world.createObject("ticking").addComponent<Ticking>();
    world.frame(1.0f / 60); // first-frame hooks
    for (auto _ : state)
        world.frame(1.0f / 60);
    state.counters["components"] = idle + ticking;
}
} // namespace

BENCHMARK(FrameLoop)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({0, 1000})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
