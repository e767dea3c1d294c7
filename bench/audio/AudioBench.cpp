// Mixing 32 overlapping sounds: the engine's side per frame on the silent output (sources starting
// one-shots, channels taken over, clocks advanced), and SDL_mixer mixing 32 looping channels on its
// file driver writing to /dev/null with no pacing, so that the mixer runs as fast as it can.

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerDevice.h"
#include "engine/audio/SilentDevice.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"

#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// 32 sources each starting a one-shot every frame over their looping main clip: every channel is
/// taken over again and again.
void BM_EngineSideOf32OverlappingSources(benchmark::State& state) {
    engine::Log::setTerminalEcho(false);
    engine::Assets::setRoot(STICKRUN_ASSETS_DIR);
    engine::Audio::use(std::make_unique<engine::SilentDevice>());
    engine::World world;
    engine::AudioSystem system;
    world.addSystem(&system);
    engine::AudioClipRef hiss{engine::AudioClip::load("sounds/melt_hiss")};
    engine::AudioClipRef coin{engine::AudioClip::load("sounds/coin")};
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        auto& s = world.createObject("source").addComponent<engine::AudioSource>();
        s.clip = hiss;
        s.loop = true;
        s.play();
        sources.push_back(&s);
    }
    for (auto _ : state) {
        for (auto* s : sources)
            s->playOneShot(coin, 0.5f);
        world.frame(kFrame);
        benchmark::DoNotOptimize(engine::Audio::device().playingCount());
    }
    state.counters["sources"] = 32;
    world.removeSystem(&system);
    engine::Audio::close();
}
BENCHMARK(BM_EngineSideOf32OverlappingSources);

std::atomic<long> g_mixedBuffers{0};
void countMix(void*, Uint8*, int) {
    g_mixedBuffers.fetch_add(1, std::memory_order_relaxed);
}

/// One iteration: SDL_mixer mixes one output buffer (1024 stereo frames at 44.1 kHz, 23 ms of sound)
/// of 32 looping channels. "x real time" is how many times faster than playback that is.
void BM_MixerMixing32LoopingChannels(benchmark::State& state) {
    engine::Log::setTerminalEcho(false);
    engine::Assets::setRoot(STICKRUN_ASSETS_DIR);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    std::string reason;
    auto device = engine::MixerDevice::open(reason);
    if (!device) {
        state.SkipWithError(("no mixer: " + reason).c_str());
        return;
    }
    const char* clips[] = {"sounds/music_loop", "sounds/melt_hiss", "sounds/rail_slide", "sounds/win"};
    std::vector<std::shared_ptr<const engine::AudioClip>> loaded;
    for (const char* c : clips)
        loaded.push_back(engine::AudioClip::load(c));
    for (int i = 0; i < 32; ++i) // mixed pitches: some channels play resampled copies
        device->play(*loaded[static_cast<std::size_t>(i % 4)], 0.3f, i % 3 == 0 ? 1.0f : 0.9f + 0.01f * i,
                     true);
    Mix_SetPostMix(countMix, nullptr);
    for (auto _ : state) {
        const long target = g_mixedBuffers.load(std::memory_order_relaxed) + 1;
        while (g_mixedBuffers.load(std::memory_order_relaxed) < target)
            std::this_thread::yield();
    }
    Mix_SetPostMix(nullptr, nullptr);
    state.counters["playing"] = device->playingCount();
    state.counters["x real time"] =
        benchmark::Counter(1024.0 / 44100.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixerMixing32LoopingChannels)->UseRealTime()->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
