// Cost of one physics step (0.02 s) on a road of static trigger boxes with 50 kinematic runners moving
// through them, for 100, 1,000 and 10,000 triggers.

#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine::physics;

constexpr float kStep = 0.02f;
constexpr int kRunners = 50;
constexpr float kSpeed = 10.0f;  // m/s along +Z
constexpr float kSpacing = 1.0f; // metres between triggers along the road
constexpr int kLanes = 3;

float laneX(int i) {
    return 2.0f * static_cast<float>(i % kLanes - 1);
}

Pose at(float x, float z) {
    return Pose{{x, 0.5f, z}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
}

void StepRoadOfTriggers(benchmark::State& state) {
    const int triggers = static_cast<int>(state.range(0));
    const float roadLength = static_cast<float>(triggers) * kSpacing;
    PhysicsWorld world;

    ColliderDesc gate;
    gate.shape = BoxShape{glm::vec3(0.5f)};
    gate.isTrigger = true;
    for (int i = 0; i < triggers; ++i) {
        gate.pose = at(laneX(i), static_cast<float>(i) * kSpacing);
        world.createCollider(gate);
    }

    std::vector<BodyId> runners;
    std::vector<float> z;
    for (int i = 0; i < kRunners; ++i) {
        BodyDesc desc;
        desc.kind = BodyKind::Kinematic;
        z.push_back(roadLength * static_cast<float>(i) / kRunners);
        desc.pose = at(laneX(i), z.back());
        runners.push_back(world.createBody(desc));
        ColliderDesc piece;
        piece.shape = BoxShape{glm::vec3(0.3f)};
        piece.body = runners.back();
        world.createCollider(piece);
    }

    const auto advance = [&] {
        for (int i = 0; i < kRunners; ++i) {
            z[i] += kSpeed * kStep;
            if (z[i] > roadLength) {
                z[i] -= roadLength;
                world.teleport(runners[i], at(laneX(i), z[i]));
            } else {
                world.setPose(runners[i], at(laneX(i), z[i]));
            }
        }
        return world.step(kStep);
    };
    // Settle first, as a running game would have: Bullet moves new static objects into its tree of
    // resting objects and tidies that tree a little each step over the first hundred steps.
    for (int i = 0; i < 200; ++i)
        advance();

    std::size_t events = 0;
    std::size_t steps = 0;
    for (auto _ : state) {
        const auto stepEvents = advance();
        events += stepEvents.size();
        ++steps;
        benchmark::DoNotOptimize(stepEvents.data());
    }
    state.counters["events/step"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(steps));
}

BENCHMARK(StepRoadOfTriggers)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Loading a level: creating the road's triggers and running the first step, which adds them to the
// broadphase.
void CreateRoadAndFirstStep(benchmark::State& state) {
    const int triggers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PhysicsWorld world;
        ColliderDesc gate;
        gate.shape = BoxShape{glm::vec3(0.5f)};
        gate.isTrigger = true;
        for (int i = 0; i < triggers; ++i) {
            gate.pose = at(laneX(i), static_cast<float>(i) * kSpacing);
            world.createCollider(gate);
        }
        benchmark::DoNotOptimize(world.step(kStep).size());
    }
}

BENCHMARK(CreateRoadAndFirstStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
