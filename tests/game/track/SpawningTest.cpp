// Pools, spawners and spawn triggers, and the randomisers with a fixed seed.

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/scene/Template.h"
#include "game/track/CloneSpawner.h"
#include "game/track/ObjectPool.h"
#include "game/track/RandomChildrenSwitcher.h"
#include "game/track/RandomForcesApplier.h"
#include "game/track/RandomRotationApplier.h"
#include "game/track/RandomScaleApplier.h"
#include "game/track/RandomSwiftApplier.h"
#include "game/track/RegisterTrackClasses.h"
#include "game/track/TemplateSpawner.h"
#include "game/track/TimeSpawnTrigger.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <set>
#include <string>

using namespace Zemra;
using namespace Zemra::Gameplay;

namespace {

// Exercises the spawning and randomising components in a small world that is stepped by hand. The
// fixture registers the component classes, adds a physics system and seeds the generator before
// each test, and the templates are built in memory from JSON specs. Where a component does its
// work in a frame, the test sets its fields first, steps the world and only then reads the result.
// Failures are read from the thrown exception's text or from a captured log. The text below is the
// shared message for drawing from an empty list, which both spawners and the children switcher
// give.
constexpr const char* kEmptyList = "You trying to get random element from null or empty list!";

/// A template of one object, with a kinematic-free body so that a pool can clear its motion.
engine::TemplateRef templateOf(const std::string& name, bool withBody = false) {
    engine::Json components = engine::Json::array();
    // Gravity is off, so the only motion the body has is what a test gives it.
    if (withBody) components.push_back({{"type", "Rigidbody"}, {"fields", {{"useGravity", false}}}});
    engine::TemplateRef ref;
    ref.name = "templates/" + name;
    // The position is away from the origin, so a test can tell the template's own placement from
    // that of a parent or spawner.
    ref.asset = engine::Template::fromSpec(
        ref.name, ref.name + ".json", {{"name", name}, {"position", {1, 2, 3}}, {"components", components}});
    return ref;
}

// Shared world for the tests; the test framework builds a new fixture, and so a new world and
// physics system, for each of them.
struct SpawningTest : ::testing::Test {
    void SetUp() override {
        engine::Log::setTerminalEcho(false);
        RegisterTrackClasses();
        engine::registerBodiesClasses();
        world.addSystem(&physics);
        // With a fixed seed, a test that does not seed for itself still repeats the same draws, so
        // a check such as "both kinds come up" cannot pass on one run and fail on the next.
        engine::Random::seed(1234);
    }
    // Steps are a fixed 1/60 s, so 120 frames make two seconds of world time whatever the speed of
    // the machine.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(1.0f / 60);
    }
    // Turns the outcome of a call into text, so that one comparison checks both that it threw and
    // what it said. Only exceptions derived from std::exception are caught; others reach the test
    // framework.
    template <class Fn> static std::string errorOf(Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    engine::World world;
    engine::PhysicsSystem physics{engine::physics::LayerSettings()};
};

} // namespace

TEST_F(SpawningTest, APoolHandsOutItsObjectsInTurnAndRecyclesTheOldest) {
    auto& pool = world.createObject("pool").addComponent<ObjectPool>();
    // The pool is moved so that parenting shows: if the template's (1, 2, 3) were kept as a local
    // offset, the objects would stand at (11, 2, 3) in the world.
    pool.transform().setPosition({10, 0, 0});
    pool.Init(templateOf("Crate", true), 3);
    ASSERT_EQ(pool.ReservedObjects().size(), 3u);
    for (const auto& o : pool.ReservedObjects()) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->transform().parent(), &pool.transform());
        EXPECT_EQ(o->transform().position(), glm::vec3(1, 2, 3))
            << "the template's placement, as world values";
    }
    std::vector<engine::SceneObject*> order;
    // Four spawns from a pool of three force the last one to reuse an object that is still active.
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& o = pool.Spawn();
        EXPECT_TRUE(o.activeSelf());
        EXPECT_EQ(o.getComponent<engine::Rigidbody>()->velocity(), glm::vec3(0)) << "its motion cleared";
        order.push_back(&o);
        // Leaves motion behind on purpose. Without it the zero-velocity check on the fourth spawn
        // would pass even if the pool cleared nothing.
        o.getComponent<engine::Rigidbody>()->setVelocity({5, 0, 0});
        frames(1);
    }
    EXPECT_NE(order[0], order[1]);
    EXPECT_NE(order[1], order[2]);
    EXPECT_EQ(order[3], order[0]) << "A, B, C, then A again";
    // A second Init removes the first set and builds a fresh one.
    engine::Ref<engine::SceneObject> old(order[1]);
    pool.Init(templateOf("Barrel"), 2);
    EXPECT_FALSE(old.alive());
    ASSERT_EQ(pool.ReservedObjects().size(), 2u);
    EXPECT_EQ(pool.ReservedObjects().front()->name(), "Barrel");
}

TEST_F(SpawningTest, SpawnersWithNothingToSpawnGiveTheirErrorsAndChangeNothing) {
    auto& uninitialised = world.createObject("pool").addComponent<ObjectPool>();
    auto& empty = world.createObject("empty pool").addComponent<ObjectPool>();
    // A size of zero is accepted by Init, yet Spawn then fails with the same message as for a pool
    // that was never initialised. A negative size is refused by Init itself.
    empty.Init(templateOf("Crate"), 0);
    auto& clones = world.createObject("clone spawner").addComponent<CloneSpawner>();
    auto& templates = world.createObject("template spawner").addComponent<TemplateSpawner>();
    auto& switcher = world.createObject("switcher").addComponent<RandomChildrenSwitcher>();
    // The capture has to start before the first frame, because that frame produces the messages
    // searched for at the end.
    engine::LogCapture log;
    frames(1);
    // Counted after the first frame, so that the comparison below covers the failing calls alone.
    const std::size_t objectsBefore = world.objects().size();
    // clang-format off
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { uninitialised.Spawn(); }, "Object pool isn't initialized!"},
        {[&] { empty.Spawn(); },         "Object pool isn't initialized!"},
        {[&] { clones.Spawn(); },        kEmptyList},
        {[&] { templates.Spawn(); },     kEmptyList},
        {[&] { empty.Init(templateOf("Crate"), -1); }, "Object pool size can't be negative!"},
    };
    // clang-format on
    for (const auto& [call, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(errorOf(call), message);
        EXPECT_EQ(world.objects().size(), objectsBefore) << "nothing spawned";
    }
    EXPECT_TRUE(clones.Templates().empty());
    EXPECT_EQ(switcher.ActiveObject(), nullptr);
    // The switcher fails inside the world's frame, so its error is looked for in the log, while
    // the spawners' exceptions are caught by errorOf. The search accepts the messages in any order
    // and among others.
    bool noChildren = false, switcherFailed = false;
    for (const auto& e : log.entries()) {
        noChildren |= e.message.find("No children in spawner!") != std::string::npos;
        switcherFailed |= e.message.find(kEmptyList) != std::string::npos;
    }
    EXPECT_TRUE(noChildren) << "the clone spawner's first frame says it has no children";
    EXPECT_TRUE(switcherFailed) << "the switcher without children fails through the list helper";
}

TEST_F(SpawningTest, SpawnersCopyAChildOrATemplateAtTheirPositionUnturnedUnderThemselves) {
    // A spawner read from a file, with two children to copy.
    engine::TemplateRef file;
    // The children come from a spec because a clone spawner can only copy objects that were read
    // from a file or template. Their positions and the spawner's turn of 45 degrees differ from
    // what a copy should have, so anything wrongly inherited would show.
    file.asset =
        engine::Template::fromSpec("templates/Spawner", "templates/Spawner.json",
                                   {{"name", "Spawner"},
                                    {"position", {5, 0, 7}},
                                    {"rotation", {0, 45, 0}},
                                    {"components", {{{"type", "CloneSpawner"}}}},
                                    {"children",
                                     {{{"name", "Tree"}, {"position", {0, 0, 1}}, {"scale", {2, 2, 2}}},
                                      {{"name", "Bush"}, {"position", {1, 0, 0}}}}}});
    engine::SceneObject* spawnerObject = file.asset->instantiate();
    // Stops the test here on a failed instantiation, before the pointer is followed.
    ASSERT_NE(spawnerObject, nullptr);
    auto& clones = *spawnerObject->getComponent<CloneSpawner>();
    auto& templates = world.createObject("template spawner").addComponent<TemplateSpawner>();
    templates.transform().setPosition({-3, 0, 2});
    // The turn makes the rotation check meaningful, since a copy that took on its parent's
    // rotation would face 90 degrees away.
    templates.transform().setEulerAngles({0, 90, 0});
    templates._templates = {templateOf("Crate"), templateOf("Barrel")};
    // The clone spawner's list is read only after a frame has run.
    frames(1);
    ASSERT_EQ(clones.Templates().size(), 2u);
    // Both kinds are driven through the common interface; the transform is paired with each
    // because the checks need the expected parent and position.
    const std::pair<ISpawner*, engine::Transform*> spawners[] = {{&clones, &clones.transform()},
                                                                 {&templates, &templates.transform()}};
    for (const auto& [spawner, at] : spawners) {
        std::set<std::string> names;
        // If both kinds were equally likely, twelve draws would all give the same one about once
        // in 2048 runs, so a list that is really drawn from shows both names.
        for (int i = 0; i < 12; ++i) {
            engine::SceneObject& copy = spawner->Spawn();
            names.insert(copy.name());
            EXPECT_EQ(copy.transform().parent(), at);
            EXPECT_LT(glm::length(copy.transform().position() - at->position()), 1e-5f);
            // A quaternion and its negative are the same rotation, hence the absolute value. The
            // dot product with the identity is the cosine of half the angle: about 0.924 for 45
            // degrees and 0.707 for 90, both well under the limit.
            EXPECT_GT(std::abs(glm::dot(copy.transform().rotation(), glm::quat(1, 0, 0, 0))), 0.99999f)
                << "unturned";
        }
        EXPECT_EQ(names.size(), 2u) << "both kinds come up";
    }
    EXPECT_EQ(clones.Templates().size(), 2u) << "copies are not taken into the list";
}

TEST_F(SpawningTest, AChildMadeByCodeCannotBeCopiedAndNothingIsSpawned) {
    auto& spawner = world.createObject("spawner").addComponent<CloneSpawner>();
    world.createObject("made by code", &spawner.transform());
    frames(1);
    engine::LogCapture log;
    // The exception names only the child; the reason it could not be copied goes to the error log,
    // so both are checked.
    EXPECT_EQ(errorOf([&] { spawner.Spawn(); }), "The spawner's child \"made by code\" could not be copied");
    EXPECT_EQ(spawner.transform().childCount(), 1);
    // The log must be known to hold an error before its first entry is indexed.
    ASSERT_FALSE(log.of(engine::LogLevel::Error).empty());
    EXPECT_NE(log.of(engine::LogLevel::Error)[0].message.find("was not read from a scene or template file"),
              std::string::npos);
}

TEST_F(SpawningTest, ATimeSpawnTriggerSpawnsOneObjectAfterItsDelay) {
    auto& o = world.createObject("trigger");
    auto& spawner = o.addComponent<TemplateSpawner>();
    spawner._templates = {templateOf("Crate")};
    // The trigger is given no reference to the spawner; being on the same object is enough for it
    // to spawn.
    o.addComponent<TimeSpawnTrigger>()._delayBetweenSpawns = 2;
    // Two seconds are 120 frames, so 119 frames fall just short. The next two leave one frame of
    // slack for rounding in the summed steps, and 300 more cover another two and a half delays.
    frames(119);
    EXPECT_EQ(o.transform().childCount(), 0);
    frames(2);
    EXPECT_EQ(o.transform().childCount(), 1);
    frames(300);
    EXPECT_EQ(o.transform().childCount(), 1) << "and no more";
}

TEST_F(SpawningTest, RandomisersDrawFromTheSeededGeneratorWithinTheirRanges) {
    auto run = [&](unsigned seed) {
        // Seeding inside the run restarts the sequence, so the values depend on the seed and on
        // the order in which the components draw.
        engine::Random::seed(seed);
        auto& scaled = world.createObject("scaled");
        scaled.transform().setLocalScale({2, 2, 2});
        auto& s = scaled.addComponent<RandomScaleApplier>();
        s._scaleRange = {0.8f, 1.2f};
        // A relative range multiplies the existing scale: 2 × 0.8 = 1.6 and 2 × 1.2 = 2.4 are the
        // limits checked below.
        s._isRelative = true;
        auto& zero = world.createObject("zero").addComponent<RandomScaleApplier>();
        auto& moved = world.createObject("moved");
        moved.transform().setPosition({0, 1, 5});
        auto& m = moved.addComponent<RandomSwiftApplier>();
        m._amplitude = 1;
        m._axes = {1, 0, 0};
        auto& turned = world.createObject("turned");
        turned.transform().setEulerAngles({0, 10, 0});
        auto& r = turned.addComponent<RandomRotationApplier>();
        // The draw is added to the existing yaw of 10, so 30 either way gives -20 to 40 degrees.
        r._amplitude = 30;
        r._axes = {0, 1, 0};
        auto& pushed = world.createObject("pushed");
        auto& body = pushed.addComponent<engine::Rigidbody>();
        // Gravity would add vertical speed and break the exact check that v.y is zero; with no
        // angular drag, the spin is not damped before it is read.
        body.useGravity = false;
        body.angularDrag = 0;
        auto& f = pushed.addComponent<RandomForcesApplier>();
        f._forceRange = 3;
        f._forceAxes = {1, 0, 1};
        f._torqueRange = 2;
        f.__torqueAxes = {0, 1, 0};
        auto& parent = world.createObject("switcher");
        for (int i = 0; i < 5; ++i)
            world.createObject("child " + std::to_string(i), &parent.transform());
        auto& sw = parent.addComponent<RandomChildrenSwitcher>();
        frames(2);
        const glm::vec3 scale = scaled.transform().localScale();
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_EQ(scale.y, scale.z);
        EXPECT_GE(scale.x, 1.6f);
        EXPECT_LE(scale.x, 2.4f);
        EXPECT_EQ(zero.transform().localScale(), glm::vec3(0)) << "the default range (0, 0)";
        const glm::vec3 p = moved.transform().position();
        EXPECT_LE(std::abs(p.x), 1.0f);
        EXPECT_EQ(p.y, 1.0f);
        EXPECT_EQ(p.z, 5.0f);
        const glm::vec3 e = turned.transform().eulerAngles();
        EXPECT_NEAR(e.x, 0, 1e-3f);
        EXPECT_NEAR(e.z, 0, 1e-3f);
        // Angles may be reported from 0 to 360, so a yaw of 350 is read as -10 before it is
        // compared with the range.
        const float yaw = e.y > 180 ? e.y - 360 : e.y;
        EXPECT_GE(yaw, -20.001f);
        EXPECT_LE(yaw, 40.001f);
        const glm::vec3 v = body.velocity(), w = body.angularVelocity();
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_GT(glm::length(v), 0.0f);
        EXPECT_EQ(w.x, 0.0f);
        EXPECT_EQ(w.z, 0.0f);
        int active = 0;
        for (engine::Transform* c : parent.transform().children())
            active += c->gameObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(active, 1);
        EXPECT_TRUE(sw.ActiveObject()->activeSelf());
        // The values are copied out before the objects are destroyed, since the references above
        // do not outlive them.
        std::vector<float> drawn{scale.x, p.x, yaw, v.x, v.z, w.y};
        // Empties the world so that a later run does not start among the objects of this one; the
        // frame that follows lets the removals finish.
        for (auto* o : world.rootObjects())
            world.destroy(*o);
        frames(1);
        return drawn;
    };
    for (unsigned seed : {1u, 7u, 99u}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(run(seed), run(seed)) << "the same seed draws the same values";
    }
    // The vectors differ as soon as one value does, so this does not require each component to
    // draw something different.
    EXPECT_NE(run(1), run(2));
}

TEST_F(SpawningTest, AChildrenSwitcherWithOneChildKeepsItOn) {
    auto& parent = world.createObject("switcher");
    // The child is created before the first frame, so the switcher has it to choose from. With a
    // single candidate, switching must not leave it turned off.
    auto& only = world.createObject("only", &parent.transform());
    auto& sw = parent.addComponent<RandomChildrenSwitcher>();
    frames(1);
    EXPECT_EQ(sw.ActiveObject(), &only);
    EXPECT_TRUE(only.activeSelf());
}
