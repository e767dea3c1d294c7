// Cost of one FindLazy lookup in a scene of 10,000 objects: every call scans every component.

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/CoreSettings.h"
#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/RegisterCoreClasses.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kObjects = 10000;

/// Stands for the scene's ordinary components, which the scan has to pass over.
class Filler : public engine::Component {
  public:
    bool wantsTicks() const override { return false; }
};

/// The state machine placed before the other objects (first), after them (last), or twice (duplicates,
/// each lookup logging its error).
enum class Placement { First, Last, Duplicated };

void FindLazyAmong10000Objects(benchmark::State& state) {
    engine::Log::setTerminalEcho(false);
    Zemra::RegisterCoreClasses();
    Zemra::CoreSettings::InjectInstance(std::make_shared<Zemra::CoreSettings>());
    const auto placement = static_cast<Placement>(state.range(0));
    engine::World world;
    auto place = [&] { world.createObject("GameStateMachine").addComponent<Zemra::GameStateMachine>(); };
    if (placement == Placement::First) place();
    for (int i = 0; i < kObjects; ++i)
        world.createObject("Filler").addComponent<Filler>();
    if (placement != Placement::First) place();
    if (placement == Placement::Duplicated) place();
    engine::LogCapture swallowDuplicateErrors;

    for (auto _ : state) {
        benchmark::DoNotOptimize(Zemra::FindLazy<Zemra::GameStateMachine>());
        if (placement == Placement::Duplicated) swallowDuplicateErrors.clear();
    }
    state.counters["objects"] = static_cast<double>(world.objects().size());
    Zemra::CoreSettings::InjectInstance(nullptr);
}

} // namespace

BENCHMARK(FindLazyAmong10000Objects)
    ->ArgName("placement")
    ->Arg(static_cast<int>(Placement::First))
    ->Arg(static_cast<int>(Placement::Last))
    ->Arg(static_cast<int>(Placement::Duplicated))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
