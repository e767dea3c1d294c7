// A pool handing out and taking back 10,000 objects, and 1,000 magnetised coins moving every frame.
// The global operator new is replaced to report allocations next to the times.

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Template.h"
#include "game/gameplay/Player.h"
#include "game/track/MagnetizeToPlayer.h"
#include "game/track/ObjectPool.h"
#include "game/track/RegisterTrackClasses.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

using testing_support::gAllocations;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

engine::TemplateRef crate() {
    engine::TemplateRef ref;
    ref.name = "templates/Crate";
    ref.asset = engine::Template::fromSpec(ref.name, "templates/Crate.json",
                                           {{"name", "Crate"}, {"children", {{{"name", "Lid"}}}}});
    return ref;
}

/// Every object of the pool is spawned and then put away again (switched off, as callers return them).
void BM_PoolSpawnAndRecycle(benchmark::State& state) {
    engine::Log::setTerminalEcho(false);
    Zemra::Gameplay::RegisterTrackClasses();
    const auto count = static_cast<int>(state.range(0));
    engine::World world;
    auto& pool = world.createObject("pool").addComponent<Zemra::Gameplay::ObjectPool>();
    pool.Init(crate(), count);
    auto round = [&] {
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& o = pool.Spawn();
            o.setActive(false);
        }
    };
    round(); // warm-up
    const long before = gAllocations;
    for (auto _ : state)
        round();
    state.counters["allocs/spawn"] = benchmark::Counter(static_cast<double>(gAllocations - before) /
                                                        static_cast<double>(state.iterations() * count));
    state.counters["spawns/s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PoolSpawnAndRecycle)->Arg(10000);

/// Frames of a world holding 1,000 coins pulled towards a player that stays out of reach.
void BM_MagnetisedCoinsPerFrame(benchmark::State& state) {
    engine::Log::setTerminalEcho(false);
    const auto count = static_cast<int>(state.range(0));
    engine::World world;
    auto& player = world.createObject("player");
    player.addComponent<Zemra::Gameplay::Player>();
    player.transform().setPosition({0, 0, 1.0e6f});
    std::vector<Zemra::Gameplay::MagnetizeToPlayer*> magnets;
    for (int i = 0; i < count; ++i) {
        auto& coin = world.createObject("coin");
        coin.transform().setPosition({static_cast<float>(i % 7) - 3.0f, 0.9f, static_cast<float>(i)});
        auto& m = coin.addComponent<Zemra::Gameplay::MagnetizeToPlayer>();
        m.magnetForceIncrease = 1.0f; // a steady pull, so that no coin arrives during the measurement
        magnets.push_back(&m);
    }
    world.frame(kFrame); // first-frame hooks find the player
    for (auto* m : magnets)
        m->StartMagnetize();
    world.frame(kFrame);
    const long before = gAllocations;
    for (auto _ : state)
        world.frame(kFrame);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations - before) /
                                                        static_cast<double>(state.iterations()));
    state.counters["coins/s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MagnetisedCoinsPerFrame)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
