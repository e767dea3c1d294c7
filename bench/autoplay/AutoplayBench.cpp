// The autopilot's decision cost per frame: a whole level played headless by the autopilot, timing only
// its frame (reading the run, planning when due, moving the pointer) in thread CPU time. The time reported is
// the mean per frame; the counters give the median, the 99th percentile and the worst frame (a frame that
// plans), and how many plans the run made. Also the cost of one plan from a level's start.
//
//   bench_autoplay [--benchmark_filter=...]

#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/LanePlanner.h"
#include "game/autoplay/TrackReader.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

/// The CPU time of this thread: a busy machine does not count against the autopilot.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

/// Feeds nothing but the autopilot, and times its frame.
class TimedAutoplay : public engine::System {
  public:
    void frameStart() override {
        auto& input = engine::InputState::current();
        input.beginFrame();
        const int plans = autopilot.Plans();
        const double start = ThreadSeconds();
        autopilot.Frame(world(), input);
        times.push_back(ThreadSeconds() - start);
        if (autopilot.Plans() != plans) planTimes.push_back(times.back());
    }
    int order() const override { return -100; }
    Zemra::Autoplay::Autopilot autopilot;
    std::vector<double> times;
    std::vector<double> planTimes; ///< the frames that planned
};

stickrun::Options LevelOptions(const std::string& level, const std::filesystem::path& data) {
    stickrun::Options o;
    o.headless = true;
    o.scene = level;
    o.assets = STICKRUN_ASSETS_DIR;
    o.dataDir = data.string();
    o.seed = 7;
    return o;
}

void AutopilotFrameOverALevel(benchmark::State& state) {
    const std::string level = "Level_" + std::to_string(state.range(0));
    const auto data =
        std::filesystem::temp_directory_path() / ("stickrun-bench-autoplay-" + std::to_string(::getpid()));
    std::freopen("/dev/null", "w", stderr);
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        stickrun::Runtime runtime(LevelOptions(level, data), false);
        auto timed = std::make_unique<TimedAutoplay>();
        TimedAutoplay* t = timed.get();
        runtime.addSystem(std::move(timed));
        if (!runtime.openFirstScene()) {
            state.SkipWithError("the level did not open");
            return;
        }
        for (int frame = 0; frame < 60 * 60; ++frame)
            runtime.frame();
        std::vector<double> times = t->times;
        double sum = 0;
        for (double v : times)
            sum += v;
        std::sort(times.begin(), times.end());
        auto at = [&](double q) {
            return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))];
        };
        state.SetIterationTime(sum / static_cast<double>(times.size()));
        state.counters["median_us"] = at(0.5) * 1e6;
        state.counters["p99_us"] = at(0.99) * 1e6;
        state.counters["max_us"] = times.back() * 1e6;
        state.counters["plans"] = t->autopilot.Plans();
        std::sort(t->planTimes.begin(), t->planTimes.end());
        if (!t->planTimes.empty()) {
            state.counters["plan_median_us"] = t->planTimes[t->planTimes.size() / 2] * 1e6;
            state.counters["plan_max_us"] = t->planTimes.back() * 1e6;
        }
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(AutopilotFrameOverALevel)
    ->Arg(1)
    ->Arg(10)
    ->Arg(18)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

void PlanFromTheStart(benchmark::State& state) {
    const std::string level = "Level_" + std::to_string(state.range(0));
    const auto data =
        std::filesystem::temp_directory_path() / ("stickrun-bench-plan-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::freopen("/dev/null", "w", stderr);
    stickrun::Runtime runtime(LevelOptions(level, data), false);
    if (!runtime.openFirstScene()) {
        state.SkipWithError("the level did not open");
        return;
    }
    runtime.frame();
    Zemra::Autoplay::LanePlanner planner;
    planner.SetTrack(Zemra::Autoplay::TrackReader::Read(runtime.world()));
    const auto run = Zemra::Autoplay::TrackReader::ReadRun(runtime.world());
    for (auto _ : state)
        benchmark::DoNotOptimize(planner.Plan(run->state));
    state.counters["items"] = static_cast<double>(planner.Track().size());
    std::filesystem::remove_all(data);
}
BENCHMARK(PlanFromTheStart)->Arg(1)->Arg(18)->Unit(benchmark::kMicrosecond);

void ReadTheTrack(benchmark::State& state) {
    const std::string level = "Level_" + std::to_string(state.range(0));
    const auto data =
        std::filesystem::temp_directory_path() / ("stickrun-bench-read-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::freopen("/dev/null", "w", stderr);
    stickrun::Runtime runtime(LevelOptions(level, data), false);
    if (!runtime.openFirstScene()) {
        state.SkipWithError("the level did not open");
        return;
    }
    runtime.frame();
    for (auto _ : state)
        benchmark::DoNotOptimize(Zemra::Autoplay::TrackReader::Read(runtime.world()));
    std::filesystem::remove_all(data);
}
BENCHMARK(ReadTheTrack)->Arg(1)->Arg(18)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
