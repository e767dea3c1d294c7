// One camera step per frame with 100 virtual cameras: every camera follows a moving target through
// damped framing with a keep-in-view point and shakes through its noise stage, and the driving camera
// changes every 30 frames, so a blend is always running.

#include "engine/camera/components/CameraBrain.h"
#include "engine/camera/components/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/components/Camera.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_VirtualCamerasWithBlendsAndNoise(benchmark::State& state) {
    engine::Log::setTerminalEcho(false);
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    engine::CameraBrain brain;
    engine::CameraBlends blends;
    blends.defaultBlend = {0.5f, engine::Ease::InOutCubic}; // longer than 30 frames: always blending
    brain.setBlends(std::make_shared<engine::CameraBlends>(blends));
    world.createObject("main").addComponent<engine::Camera>().main = true;
    std::vector<engine::VirtualCamera*> cameras;
    std::vector<engine::Transform*> targets;
    for (int i = 0; i < count; ++i) {
        engine::Transform& target = world.createObject("target").transform();
        engine::Transform& far = world.createObject("far", &target).transform();
        far.setLocalPosition({0, 0, 10.0f + static_cast<float>(i % 7)});
        auto& v = world.createObject("cam").addComponent<engine::VirtualCamera>();
        v.transform().setEulerAngles({35, 0, 0});
        v.priority = i;
        v.follow = &target;
        v.keepInView = &far;
        v.framing.damping = {0.2f, 0.3f, 0.1f};
        v.framing.screenOffset = {0, -0.1f};
        v.noise.amplitudeGain = 1.0f;
        v.noise.frequencyGain = 2.0f;
        v.noise.seed = i;
        cameras.push_back(&v);
        targets.push_back(&target);
    }
    long frame = 0;
    for (auto _ : state) {
        for (engine::Transform* t : targets)
            t->setPosition(t->position() + glm::vec3(0, 0, 8 * kFrame));
        if (++frame % 30 == 0)
            cameras[static_cast<std::size_t>(frame / 30) % cameras.size()]->priority += count;
        brain.step(kFrame, kFrame);
        benchmark::DoNotOptimize(brain.output());
    }
    state.counters["cameras/s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_VirtualCamerasWithBlendsAndNoise)->Arg(100);

} // namespace
