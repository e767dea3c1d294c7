// Particle systems: how many are emitted (over time, over distance, in bursts), how they live and die,
// their space, their look over the lifetime, and one draw per system.

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/RenderSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Sixty of these frames make one simulated second, so the frame counts below read as times: 30
// frames are 0.5 s and 90 are 1.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// gtest builds a new fixture for each test, so no particles carry over from one test to the next.
// Within a test the world keeps what a loop has created, so the assertions read counts and quads
// from the one system under test, not from the world.
struct ParticleFixture : ::testing::Test {
    void SetUp() override {
        Log::setTerminalEcho(false);
        // The world is handed the address of a member, so the render system still belongs to the
        // fixture.
        world.addSystem(&render);
        world.createObject("camera").addComponent<Camera>().transform().setPosition({0, 0, -10});
    }
    // Makes an emitter at the origin that has its capacity but is not yet playing: the caller
    // starts it with Play() or places particles by hand with Emit(). A rate of 0 leaves Emit() in
    // sole charge of the count. Other settings may still be changed on the returned reference, but
    // a new maxParticles would need another awake().
    ParticleSystem& system(float rate, int capacity = 1000) {
        auto& ps = world.createObject("fx").addComponent<ParticleSystem>();
        ps.emission.rateOverTime = rate;
        ps.maxParticles = capacity;
        // Equal bounds take chance out of the lifetime, and 10 s outlasts the 1.5 s of the longest
        // run here, so no particle dies unless a test shortens this.
        ps.startLifetime = {10, 10};
        ps.awake(); // capacity is fixed at creation; take the settings above
        return ps;
    }
    // Advances by a fixed time step, so the results do not depend on how fast the machine runs.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(kFrame);
    }
    World world;
    RenderSystem render{Renderer::Backend::Headless};
};

} // namespace

// The burst row expects 5 + 7 = 12, both bursts falling within the 60 frames. Systems of earlier
// rows go on running in the same world, which is harmless because aliveCount() is asked of this
// row's system.
TEST_F(ParticleFixture, EmissionOverTimeDistanceAndBursts) {
    struct Case {
        const char* name;
        float rateOverTime, rateOverDistance;
        std::vector<ParticleBurst> bursts;
        glm::vec3 move; ///< per frame
        int expected;   ///< after one second
    };
    // clang-format off
    const Case cases[] = {
        {"time",     30, 0, {},                 {0, 0, 0},   30},
        {"distance", 0,  2, {},                 {0, 0, 0.1f}, 12}, // 6 m at 2 per metre
        {"bursts",   0,  0, {{0, 5}, {0.5f, 7}}, {0, 0, 0},   12},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ps = world.createObject(c.name).addComponent<ParticleSystem>();
        ps.emission = {c.rateOverTime, c.rateOverDistance, c.bursts};
        ps.duration = 2; // the bursts come once in this second
        ps.startLifetime = {10, 10};
        ps.maxParticles = 100;
        ps.awake();
        ps.Play();
        for (int i = 0; i < 60; ++i) {
            // The move comes before the frame, so each of the 60 frames sees one step of travel,
            // 0.1 m in the distance row.
            ps.transform().setPosition(ps.transform().position() + c.move);
            frames(1);
        }
        // One particle of slack: 60 additions of a rounded 1/60 may end just before or just after
        // the last emission is due.
        EXPECT_NEAR(ps.aliveCount(), c.expected, 1);
    }
}

// The clock of this test: 20 frames at 100 per second ask for about 33 particles and fill the
// capacity of 20. Ten frames after Stop(), at 0.5 s, the later ones are still younger than their
// 0.5 s lifetime; 30 frames on, at 1 s, even the last has died.
TEST_F(ParticleFixture, StopLetsParticlesLiveOutClearRemovesThemCapacityHolds) {
    auto& ps = system(100, 20);
    ps.startLifetime = {0.5f, 0.5f};
    ps.Play();
    frames(20);
    EXPECT_EQ(ps.aliveCount(), 20) << "never more than the capacity";
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    frames(10);
    EXPECT_GT(ps.aliveCount(), 0) << "stopped, the emitted ones live on";
    frames(30);
    EXPECT_EQ(ps.aliveCount(), 0);
    ps.Play();
    frames(10);
    EXPECT_GT(ps.aliveCount(), 0);
    // No frame runs between this and the check, so Clear() has to empty the system at once.
    ps.Clear();
    EXPECT_EQ(ps.aliveCount(), 0);
}

// With a burst at 0.1 s in a cycle of 0.5 s, the looping system fires at 0.1, 0.6 and 1.1 s for 3
// * 3 = 9 particles, the other once for 3. The next burst would come at 1.6 s, well clear of the
// end at 1.5 s, so the counts can be exact.
TEST_F(ParticleFixture, ACycleThatDoesNotLoopStopsEmittingALoopingOneRepeatsItsBursts) {
    for (bool looping : {false, true}) {
        SCOPED_TRACE(looping ? "looping" : "once");
        auto& ps = world.createObject("fx").addComponent<ParticleSystem>();
        // Both rates are 0, so the particles counted come from the burst alone.
        ps.emission = {0, 0, {{0.1f, 3}}};
        ps.duration = 0.5f;
        ps.looping = looping;
        ps.startLifetime = {10, 10};
        ps.awake();
        ps.Play();
        frames(90); // 1.5 s: three cycles
        EXPECT_EQ(ps.aliveCount(), looping ? 9 : 3);
        EXPECT_EQ(ps.isPlaying(), looping);
    }
}

TEST_F(ParticleFixture, WorldParticlesStayBehindLocalOnesMoveWithTheEmitter) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        auto& ps = system(0);
        ps.simulationSpace = space;
        // No speed and a point shape pin the birth to the emitter's origin, so the x read below
        // shows nothing but the effect of the space.
        ps.startSpeed = {0, 0};
        ps.shape.type = ParticleShapeType::Point;
        ps.Play();
        ps.Emit(1);
        // The emitter moves after the birth and before the frame that builds the quads; in the
        // other order both spaces would give 5.
        ps.transform().setPosition({5, 0, 0});
        frames(1);
        ASSERT_EQ(ps.lastQuads().size(), 1u);
        EXPECT_FLOAT_EQ(ps.lastQuads()[0].position.x, space == SimulationSpace::World ? 0.0f : 5.0f);
    }
}

// At half of a 1 s life, size and alpha have each faded from 1 to 0.5, while green keeps its start
// value of 0.5 because its factor stays 1. The fall is 0.5 * 10 * 0.5^2 = 1.25 m; stepping it in
// 30 frames shifts that by a few centimetres, hence the wider tolerance of 0.1.
TEST_F(ParticleFixture, GravitySizeAndColourOverTheLifetime) {
    auto& ps = system(0);
    ps.startSpeed = {0, 0};
    ps.startLifetime = {1, 1};
    ps.startSize = {1, 1};
    ps.sizeOverLifetime = {1, 0};
    ps.startColorMin = ps.startColorMax = {1, 0.5f, 0, 1};
    ps.colorOverLifetime = {1, 1, 1, 0};
    ps.gravity = 10;
    ps.Play();
    ps.Emit(1);
    frames(30); // half the lifetime
    ASSERT_EQ(ps.lastQuads().size(), 1u);
    const ParticleQuad& q = ps.lastQuads()[0];
    EXPECT_NEAR(q.size, 0.5f, 0.02f);
    EXPECT_NEAR(q.color.a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(q.color.g, 0.5f);
    EXPECT_NEAR(q.position.y, -0.5f * 10 * 0.25f, 0.1f);
}

// A box with edges of 2 has its corners at (1, 1, 1), a distance of sqrt(3) from the centre;
// sphere and cone are bounded by the radius of 2. With no start speed, the position after one
// frame still tells the place of birth.
TEST_F(ParticleFixture, ShapesPlaceParticlesInsideThem) {
    struct Case {
        ParticleShapeType type;
        float maxDistance; ///< from the emitter's origin at birth
    };
    const Case cases[] = {{ParticleShapeType::Point, 0.0f},
                          {ParticleShapeType::Sphere, 2.0f},
                          {ParticleShapeType::Box, std::sqrt(3.0f)},
                          {ParticleShapeType::Cone, 2.0f}};
    for (const Case& c : cases) {
        auto& ps = system(0);
        ps.shape.type = c.type;
        ps.shape.radius = 2;
        ps.shape.boxSize = {2, 2, 2};
        ps.startSpeed = {0, 0};
        ps.Emit(200);
        frames(1);
        float far = 0;
        for (const ParticleQuad& q : ps.lastQuads())
            far = std::max(far, glm::length(q.position));
        EXPECT_LE(far, c.maxDistance + 1e-4f) << int(c.type);
        // The farthest of 200 particles must also pass half the limit, or a shape that drops
        // everything at its centre would go unnoticed. An empty quad list leaves far at 0 and
        // fails here too. A point has no extent to check.
        if (c.maxDistance > 0) {
            EXPECT_GT(far, c.maxDistance * 0.5f) << int(c.type);
        }
    }
}

// The two systems differ in blend and count, and each must come out as a single batch however many
// quads it holds: 2 batches, 50 + 30 = 80 particles.
TEST_F(ParticleFixture, EachSystemIsOneBatchOfQuads) {
    auto& a = system(0);
    auto& b = system(0);
    b.blend = ParticleBlend::Additive;
    a.Emit(50);
    b.Emit(30);
    frames(1);
    const FrameStats& stats = render.renderer().lastFrameStats();
    EXPECT_EQ(stats.particleBatches, 2);
    EXPECT_EQ(stats.particles, 80);
}
