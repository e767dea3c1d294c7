// 10,000 live particles per frame: simulation (ageing, gravity, moves, deaths and re-emission) and
// submission of their camera-facing quads to the (headless) renderer, with the allocations per frame.

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/RenderSystem.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <vector>

using testing_support::gAllocations;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// `systems` particle systems holding 10,000 live particles between them, in steady state.
struct Scene {
    explicit Scene(int systems) {
        engine::Log::setTerminalEcho(false);
        world.addSystem(&render);
        camera = &world.createObject("camera").addComponent<engine::Camera>();
        camera->transform().setPosition({0, 5, -20});
        const int each = 10000 / systems;
        for (int i = 0; i < systems; ++i) {
            engine::SceneObject& o = world.createObject("fx");
            o.setActive(false); // settings first: the capacity is fixed at creation
            auto& ps = o.addComponent<engine::ParticleSystem>();
            ps.maxParticles = each;
            ps.startLifetime = {2, 3};
            ps.startSpeed = {1, 4};
            ps.startSize = {0.1f, 0.3f};
            ps.sizeOverLifetime = {1, 0};
            ps.colorOverLifetime = {1, 1, 1, 0};
            ps.gravity = 2;
            ps.emission.rateOverTime = static_cast<float>(each); // refills what dies
            ps.shape.type = engine::ParticleShapeType::Sphere;
            ps.playOnAwake = true;
            o.setActive(true);
            ps.Emit(each);
            list.push_back(&ps);
        }
    }
    int alive() const {
        int n = 0;
        for (auto* ps : list)
            n += ps->aliveCount();
        return n;
    }
    engine::World world;
    engine::RenderSystem render{engine::Renderer::Backend::Headless};
    engine::Camera* camera = nullptr;
    std::vector<engine::ParticleSystem*> list;
};

void BM_Particles10kSimulateAndSubmit(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    engine::Renderer& r = scene.render.renderer();
    engine::RenderCamera rc;
    rc.view = scene.camera->viewMatrix();
    rc.projection = scene.camera->projectionMatrix();
    auto frame = [&] {
        for (auto* ps : scene.list)
            ps->update();
        r.beginFrame({540, 960});
        r.setCamera(rc);
        for (auto* ps : scene.list)
            ps->draw(r, *scene.camera);
        r.endFrame();
    };
    for (int i = 0; i < 10; ++i)
        frame(); // warm-up: buffers reach their size
    const long before = gAllocations;
    for (auto _ : state)
        frame();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations - before) /
                                                        static_cast<double>(state.iterations()));
    state.counters["alive"] = scene.alive();
    state.counters["batches"] = r.lastFrameStats().particleBatches;
    state.counters["particles/s"] =
        benchmark::Counter(static_cast<double>(scene.alive()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Particles10kSimulateAndSubmit)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

/// The same inside whole headless frames of the world (every system's ticks and the render system).
void BM_Particles10kWorldFrame(benchmark::State& state) {
    Scene scene(10);
    for (int i = 0; i < 10; ++i)
        scene.world.frame(kFrame);
    for (auto _ : state)
        scene.world.frame(kFrame);
    state.counters["alive"] = scene.alive();
}
BENCHMARK(BM_Particles10kWorldFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
