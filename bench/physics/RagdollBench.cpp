// Thirty passengers thrown as ragdolls onto a road: the physics cost per step while they tumble and
// settle, and per step once every body sleeps. Scene objects, the shipped Passenger template, the glue
// and the world, as in the game; the time is that of the physics system's steps only.
//
//   bench_physics_ragdolls [--benchmark_filter=...]

#include "app/Modules.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Template.h"
#include "engine/store/Stores.h"
#include "game/track/Doll.h"
#include "game/track/Passenger.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr int kRagdolls = 30;

/// The physics system with a clock on its steps.
class TimedPhysics : public engine::System {
  public:
    engine::PhysicsSystem physics;
    double seconds = 0.0;
    long steps = 0;
    void frameStart() override { physics.frameStart(); }
    void physicsStep(float dt) override {
        const auto start = std::chrono::steady_clock::now();
        physics.physicsStep(dt);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
    }
};

/// A road and thirty passengers in a 6 x 5 grid, 2 m apart, all kicked off at once.
struct Road {
    engine::World world;
    TimedPhysics timed;
    std::vector<engine::Rigidbody*> bodies;

    explicit Road(int ragdolls) {
        world.addSystem(&timed);
        engine::SceneObject& ground = world.createObject("Road");
        ground.setLayer(engine::Layers::fromName("Ground"));
        ground.transform().setPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<engine::BoxCollider>().size = {100.0f, 1.0f, 100.0f};
        auto asset = engine::Template::load("templates/Passenger");
        std::vector<Zemra::Passenger*> passengers;
        for (int i = 0; i < ragdolls; ++i) {
            engine::SceneObject* o =
                asset->instantiate(nullptr, glm::vec3(2.0f * (i % 6), 0.0f, 2.0f * (i / 6)));
            passengers.push_back(o->getComponent<Zemra::Passenger>());
        }
        frames(2); // first-frame hooks: animated, kinematic limbs
        engine::Random::seed(7);
        for (Zemra::Passenger* p : passengers) {
            p->KickOut(false);
            for (engine::Rigidbody* b :
                 p->_connectedModel->gameObject().getComponentsInChildren<engine::Rigidbody>(true))
                bodies.push_back(b);
        }
        timed.seconds = 0.0;
        timed.steps = 0;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(kStep);
    }
    bool asleep() const {
        for (engine::Rigidbody* b : bodies)
            if (!b->isSleeping()) return false;
        return true;
    }
};

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Log::setTerminalEcho(false);
    engine::Assets::setRoot(STICKRUN_ASSETS_DIR);
    engine::Stores::openInMemory();
    stickrun::registerModuleClasses();
}

/// From the kick until every body sleeps: the average physics step.
void BM_RagdollsFallAndComeToRest(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        state.PauseTiming();
        auto road = std::make_unique<Road>(kRagdolls);
        state.ResumeTiming();
        while (!road->asleep() && road->timed.steps < 50 * 30)
            road->frames(1);
        state.SetIterationTime(road->timed.seconds / static_cast<double>(road->timed.steps));
        state.counters["steps_until_asleep"] = static_cast<double>(road->timed.steps);
        state.counters["bodies"] = static_cast<double>(road->bodies.size());
        state.counters["all_asleep"] = road->asleep() ? 1 : 0;
        state.PauseTiming();
        road.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RagdollsFallAndComeToRest)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

/// Every body asleep on the road: one physics step.
void BM_RagdollsAsleep(benchmark::State& state) {
    setUp();
    Road road(static_cast<int>(state.range(0)));
    while (!road.asleep() && road.timed.steps < 50 * 30)
        road.frames(1);
    road.frames(5);
    for (auto _ : state) {
        road.timed.seconds = 0.0;
        road.timed.steps = 0;
        road.frames(1);
        state.SetIterationTime(road.timed.seconds);
    }
    state.counters["all_asleep"] = road.asleep() ? 1 : 0;
    state.counters["bodies"] = static_cast<double>(road.bodies.size());
}
BENCHMARK(BM_RagdollsAsleep)->Arg(kRagdolls)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
