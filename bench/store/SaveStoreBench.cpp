// What a save and a load cost on a real file. A save is one committed, synced transaction, so its
// cost is mostly the disk's sync; a load is a lookup in memory. The files go to a fresh folder
// under $STICKRUN_BENCH_DIR, else under the system temp folder (put it on the disk you care about).

#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using engine::SaveStore;

class BenchFolder {
  public:
    BenchFolder() {
        const char* base = std::getenv("STICKRUN_BENCH_DIR");
        std::string pattern =
            ((base && *base) ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
            "stickrun-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder for the benchmark");
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path file() const { return path_ / "save.db"; }

  private:
    std::filesystem::path path_;
};

// A store holding `count` ints under "key.<i>".
void fill(SaveStore& store, int count) {
    for (int i = 0; i < count; ++i)
        store.save("key." + std::to_string(i), i);
}

void BM_SaveInt(benchmark::State& state) {
    BenchFolder folder;
    SaveStore store(folder.file());
    fill(store, static_cast<int>(state.range(0)));
    int value = 0;
    for (auto _ : state)
        store.save("coins", ++value);
}
BENCHMARK(BM_SaveInt)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SaveText(benchmark::State& state) {
    BenchFolder folder;
    SaveStore store(folder.file());
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state)
        store.save("name", text);
}
BENCHMARK(BM_SaveText)->Arg(16)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_LoadInt(benchmark::State& state) {
    BenchFolder folder;
    SaveStore store(folder.file());
    fill(store, static_cast<int>(state.range(0)));
    const std::string key = "key." + std::to_string(state.range(0) / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.load(key, -1));
}
BENCHMARK(BM_LoadInt)->Arg(10)->Arg(1000);

void BM_LoadAbsent(benchmark::State& state) {
    BenchFolder folder;
    SaveStore store(folder.file());
    fill(store, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.load("absent", -1));
}
BENCHMARK(BM_LoadAbsent);

// Opening reads and checks the whole file: the cost at launch.
void BM_Open(benchmark::State& state) {
    BenchFolder folder;
    {
        SaveStore store(folder.file());
        fill(store, static_cast<int>(state.range(0)));
    }
    for (auto _ : state) {
        SaveStore store(folder.file());
        benchmark::DoNotOptimize(store.hasKey("key.0"));
    }
}
BENCHMARK(BM_Open)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    engine::Log::setTerminalEcho(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
