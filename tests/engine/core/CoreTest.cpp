// The object model and the frame loop: hooks, activation, removal, time, routines, invocations.

#include "engine/core/ClassRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/EventList.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <functional>

using namespace engine;

namespace {

// Shared by all recorders, so it shows the order of hooks across objects. Tests clear it midway to
// look at one phase alone.
std::vector<std::string> journal;

/// Writes every hook it receives into the journal as "name:hook".
class Recorder : public Component {
  public:
    std::string tag = "r";
    bool throwInUpdate = false;
    int updates = 0, fixedUpdates = 0;
    void awake() override { journal.push_back(tag + ":awake"); }
    void onEnable() override { journal.push_back(tag + ":enable"); }
    void start() override { journal.push_back(tag + ":start"); }
    void update() override {
        // Counting and journaling come before the throw, so an update that fails still leaves its
        // trace.
        ++updates;
        journal.push_back(tag + ":update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    // Counted but kept out of the journal, so the expected hook lists do not depend on how many
    // physics steps a frame contains.
    void fixedUpdate() override { ++fixedUpdates; }
    void onDisable() override { journal.push_back(tag + ":disable"); }
    void onDestroy() override { journal.push_back(tag + ":destroy"); }
    void Ping() { journal.push_back(tag + ":ping"); }
};

/// Removes another object when it is removed itself (as an emitter removes its particles).
class Companion : public Component {
  public:
    Ref<SceneObject> other;
    void onDestroy() override {
        // The other object may already be gone when this hook runs; the handle then yields null
        // and nothing is destroyed twice.
        if (SceneObject* o = other.get()) World::current().destroy(*o);
    }
};

/// Adds a Recorder to its own object during its first frame tick.
class Spawner : public Component {
  public:
    Recorder* spawned = nullptr;
    void update() override {
        // The pointer also serves as a flag: one recorder is added on the first tick and none
        // after that.
        if (!spawned) {
            spawned = &gameObject().addComponent<Recorder>();
            spawned->tag = "late";
        }
    }
};

struct CoreTest : ::testing::Test {
    void SetUp() override {
        journal.clear();
        Log::setTerminalEcho(false);
        // Registers the class and its operation by name, which the invoke test needs to reach Ping
        // through a string.
        ClassBuilder<Recorder>("Recorder").operation("Ping", &Recorder::Ping);
    }
    World world;
    static constexpr float kFrame = 1.0f / 60.0f;
};

// On an active object awake and enable run inside addComponent, before the tag is assigned, so
// they are journaled as "r". Tests that expect the tag in those entries suspend the hooks or start
// with an inactive object.
Recorder& addRecorder(SceneObject& o, const std::string& tag) {
    // Created inactive-free: hooks run at once on an active object.
    auto& r = o.addComponent<Recorder>();
    r.tag = tag;
    return r;
}

} // namespace

TEST_F(CoreTest, HooksRunInCreationOrderAndStartPrecedesTheFirstTick) {
    // Holding the hooks back lets all objects and tags be set up first, so that awake and enable
    // are journaled under the right names.
    world.suspendHooks();
    SceneObject& parent = world.createObject("parent");
    SceneObject& child = world.createObject("child", &parent.transform());
    addRecorder(parent, "p1");
    addRecorder(parent, "p2");
    addRecorder(child, "c");
    world.resumeHooks();
    // Runs the held hooks object by object in the order of this list; each component gets awake
    // and enable together before the next one begins.
    world.runCreationHooks({&parent, &child});
    EXPECT_EQ(journal, (std::vector<std::string>{"p1:awake", "p1:enable", "p2:awake", "p2:enable", "c:awake",
                                                 "c:enable"}));
    journal.clear();
    // Every start runs before the first update, so an update can count on the other components
    // having started.
    world.frame(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"p1:start", "p2:start", "c:start", "p1:update", "p2:update",
                                                 "c:update"}));
}

TEST_F(CoreTest, AComponentCreatedDuringAFrameGetsNoTickInThatFrame) {
    SceneObject& o = world.createObject("o");
    auto& spawner = o.addComponent<Spawner>();
    world.frame(kFrame); // spawner starts and ticks, adds a recorder
    ASSERT_NE(spawner.spawned, nullptr);
    // The recorder was added in the middle of the tick pass and has to wait. Its start and first
    // update both fall in the next frame.
    EXPECT_EQ(spawner.spawned->updates, 0);
    world.frame(kFrame);
    EXPECT_EQ(spawner.spawned->updates, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:awake", "r:enable", "late:start", "late:update"}))
        << "hooks run inside addComponent, before the tag is set";
}

TEST_F(CoreTest, ActivationInTheHierarchyDrivesCreationEnableAndDisable) {
    SceneObject& parent = world.createObject("parent");
    SceneObject& child = world.createObject("child", &parent.transform());
    // Switched off before the recorder is added, so that its creation hooks are held back.
    child.setActive(false);
    auto& r = addRecorder(child, "c");
    EXPECT_TRUE(journal.empty()) << "no creation hook while inactive";
    // With the parent off, activating the child changes only its own flag. Hooks need every object
    // up the hierarchy to be active.
    parent.setActive(false);
    child.setActive(true);
    EXPECT_TRUE(journal.empty()) << "the parent is still off";
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:awake", "c:enable"}));
    journal.clear();
    // Toggling the component gives disable and enable but no second awake, which runs once in a
    // component's life.
    r.setEnabled(false);
    r.setEnabled(true);
    parent.setActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:enable", "c:disable"}));
    journal.clear();
    world.frame(kFrame);
    EXPECT_EQ(r.updates, 0) << "inactive components are not started or ticked";
    parent.setActive(true);
    world.frame(kFrame);
    // Start was still owed from the inactive frame. It comes after the new enable and before the
    // first update.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:enable", "c:start", "c:update"}));
}

TEST_F(CoreTest, RemovalTakesEffectAtOnceAndHooksRunAtTheEndOfTheFrame) {
    SceneObject& parent = world.createObject("parent");
    SceneObject& child = world.createObject("child", &parent.transform());
    auto& r = addRecorder(child, "c");
    Ref<SceneObject> childRef(&child);
    Ref<Recorder> recRef(&r);
    // One full frame gets start and the first update out of the way, so what is journaled later
    // belongs to the removal.
    world.frame(kFrame);
    journal.clear();

    world.destroy(parent);
    // Removing the parent takes the child and its components along, and their handles turn empty
    // at once, before any hook has run.
    EXPECT_FALSE(childRef.alive());
    EXPECT_FALSE(recRef.alive());
    // Using an empty handle throws a defined error instead of reaching into a removed object.
    EXPECT_THROW(recRef->Ping(), MissingReferenceError);
    EXPECT_EQ(world.findFirst<Recorder>(), nullptr);
    EXPECT_TRUE(journal.empty()) << "hooks wait for the end of the frame";
    world.frame(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:destroy"})) << "no tick after removal";
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(CoreTest, ObjectsRemovedByADestroyHookGetTheirOwnHooksBeforeTheyGo) {
    SceneObject& owner = world.createObject("owner");
    auto& companion = owner.addComponent<Companion>();
    SceneObject& other = world.createObject("other");
    addRecorder(other, "o");
    companion.other = &other;
    world.frame(kFrame);
    journal.clear();
    world.destroy(owner);
    world.frame(kFrame);
    // The other object still ticks, because it is removed only when the owner's destroy hook runs
    // at the end of the frame. Its own hooks then run in that same frame, not one later.
    EXPECT_EQ(journal, (std::vector<std::string>{"o:update", "o:disable", "o:destroy"}));
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(CoreTest, DelayedRemovalUsesScaledTime) {
    SceneObject& o = world.createObject("o");
    Ref<SceneObject> ref(&o);
    world.destroy(o, 0.5f);
    // 29 frames come to about 0.483 s, just short of the delay; the 30th reaches 0.5 s.
    for (int i = 0; i < 29; ++i)
        world.frame(kFrame);
    EXPECT_TRUE(ref.alive());
    world.frame(kFrame);
    EXPECT_FALSE(ref.alive());
}

TEST_F(CoreTest, StaleHandlesStayEmptyWhenTheirSlotIsReused) {
    Ref<SceneObject> stale(&world.createObject("first"));
    world.destroy(*stale.get());
    // The frame completes the removal, so the next object may take over the freed slot. The old
    // handle must not come alive again through it.
    world.frame(kFrame);
    SceneObject& second = world.createObject("second");
    EXPECT_FALSE(stale.alive());
    EXPECT_TRUE(Ref<SceneObject>(&second).alive());
}

TEST_F(CoreTest, PhysicsStepsPerFrameFollowTheTimeScaleAndStep) {
    struct Case {
        float scale, step;
        int frames, expectedSteps;
    };
    // Expected steps are the seconds run times scale divided by step: 1 / 0.02 = 50, 0.5 / 0.02 =
    // 25 and 0.2 / 0.004 = 50. A scale of 0 gives no steps.
    for (Case c : {Case{1, 0.02f, 60, 50}, Case{0.5f, 0.02f, 60, 25}, Case{0, 0.02f, 60, 0},
                   Case{0.2f, 0.004f, 60, 50}}) {
        World w;
        auto& r = w.createObject("o").addComponent<Recorder>();
        Time::setTimeScale(c.scale);
        Time::setPhysicsStep(c.step);
        for (int i = 0; i < c.frames; ++i)
            w.frame(kFrame);
        EXPECT_EQ(r.fixedUpdates, c.expectedSteps) << "scale " << c.scale << " step " << c.step;
    }
}

TEST_F(CoreTest, APhysicsStepOfZeroIsRefused) {
    // The capture has to exist before the call whose message it is meant to see.
    LogCapture log;
    Time::setPhysicsStep(0);
    // The refused value leaves the previous step in force; a step of 0 could never use up a
    // frame's time.
    EXPECT_FLOAT_EQ(Time::physicsStep(), 0.02f);
    EXPECT_EQ(log.of(LogLevel::Error).size(), 1u);
}

TEST_F(CoreTest, TimeAdvancesByScaledAndUnscaledFrameTime) {
    Time::setTimeScale(0.5f);
    for (int i = 0; i < 60; ++i)
        world.frame(kFrame);
    // 60 frames last one real second, of which scaled time passes half; the frame delta is 1/120
    // s.
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
    EXPECT_NEAR(Time::time(), 0.5, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), kFrame * 0.5f, 1e-6);
    EXPECT_EQ(Time::frameCount(), 60);
}

namespace {
// Notes the frame number at each of three wakes, which turns waiting times into whole numbers that
// compare exactly.
class Waiter : public Component {
  public:
    std::vector<long> wakes;
    float wait = 0.1f;
    bool realtime = false;
    Routine Run() {
        for (int i = 0; i < 3; ++i) {
            if (realtime)
                co_await WaitRealtime{wait};
            else
                co_await WaitSeconds{wait};
            wakes.push_back(Time::frameCount());
        }
    }
};
} // namespace

TEST_F(CoreTest, RoutinesWaitScaledTimeRealTimeAndAtLeastOneFrame) {
    struct Case {
        float wait;
        bool realtime;
        float scale;
        std::vector<long> expected;
    };
    // At 60 frames a second 0.1 s is 6 frames, hence 6, 12 and 18. Waits of 0 or less still give
    // up one frame. With the scale at 0 the real-time wait carries on, while the scaled one does
    // not end.
    for (const Case& c :
         {Case{0.1f, false, 1, {6, 12, 18}}, Case{0, false, 1, {1, 2, 3}}, Case{-1, false, 1, {1, 2, 3}},
          Case{0.1f, true, 0, {6, 12, 18}}, Case{0.1f, false, 0, {}}}) {
        // The expected numbers count from frame 1 in every case, so the frame count has to start
        // over with each new world.
        World w;
        Time::setTimeScale(c.scale);
        auto& waiter = w.createObject("o").addComponent<Waiter>();
        // Both fields are set before the routine starts, because it reads them to choose its first
        // wait.
        waiter.wait = c.wait;
        waiter.realtime = c.realtime;
        waiter.startRoutine(waiter.Run());
        for (int i = 0; i < 20; ++i)
            w.frame(kFrame);
        EXPECT_EQ(waiter.wakes, c.expected) << "wait " << c.wait << " realtime " << c.realtime;
    }
}

TEST_F(CoreTest, RoutinesStopWithTheirObjectAndOnRequest) {
    auto& waiter = world.createObject("o").addComponent<Waiter>();
    // A wait of 0 wakes once per frame, so one frame gives one wake and a stopped routine shows up
    // as a missing second one.
    waiter.wait = 0;
    RoutineHandle h = waiter.startRoutine(waiter.Run());
    world.frame(kFrame);
    waiter.stopRoutine(h);
    world.frame(kFrame);
    EXPECT_EQ(waiter.wakes.size(), 1u);

    waiter.startRoutine(waiter.Run());
    // The second routine is cut off before its first wake. Activating the object again does not
    // resume it, so the count stays at 1.
    waiter.gameObject().setActive(false);
    world.frame(kFrame);
    waiter.gameObject().setActive(true);
    world.frame(kFrame);
    EXPECT_EQ(waiter.wakes.size(), 1u) << "deactivation ends the routine for good";
}

TEST_F(CoreTest, InvokeByNameRunsAfterTheDelayAndIsDroppedWhenTheTargetIsGone) {
    auto& a = addRecorder(world.createObject("a"), "a");
    auto& b = addRecorder(world.createObject("b"), "b");
    a.invoke("Ping", 0.1f);
    b.invoke("Ping", 0.1f);
    // Both calls are pending with the same delay, so the only difference is that b's target has
    // been removed.
    world.destroy(b.gameObject());
    journal.clear();
    // Five frames are about 0.083 s, still under the delay of 0.1 s; the sixth reaches it.
    for (int i = 0; i < 5; ++i)
        world.frame(kFrame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:ping"), 0);
    world.frame(kFrame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:ping"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:ping"), 0);

    LogCapture log;
    // An unknown name is reported in the log at the call and does not throw.
    a.invoke("NoSuchOperation", 0);
    EXPECT_TRUE(log.contains("NoSuchOperation"));
}

TEST_F(CoreTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    auto& bad = addRecorder(world.createObject("bad"), "bad");
    // Created second, so it ticks after the failing one; its single update proves that the frame
    // went on.
    auto& good = addRecorder(world.createObject("good"), "good");
    bad.throwInUpdate = true;
    LogCapture log;
    world.frame(kFrame);
    EXPECT_EQ(good.updates, 1);
    // Stops here on any other count, because the next check prints the first entry and needs one
    // to exist.
    ASSERT_EQ(log.of(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.contains("Recorder")) << log.entries()[0].message;
    EXPECT_TRUE(log.contains("boom"));
}

TEST_F(CoreTest, LookupsFindActiveAndEnabledComponentsInCreationOrder) {
    auto& first = addRecorder(world.createObject("first"), "1");
    auto& second = addRecorder(world.createObject("second"), "2");
    EXPECT_EQ(world.findFirst<Recorder>(), &first);
    first.setEnabled(false);
    EXPECT_EQ(world.findFirst<Recorder>(), &second);
    // Passing true widens the search to disabled components and inactive objects, so the first one
    // created is found again.
    EXPECT_EQ(world.findFirst<Recorder>(true), &first);
    second.gameObject().setActive(false);
    EXPECT_EQ(world.findFirst<Recorder>(), nullptr);
    EXPECT_EQ(world.findAll<Recorder>(true).size(), 2u);
}

// ---- transforms ---------------------------------------------------------------------------------

namespace {
// Requires all three axes to agree within 1e-4 and prints both vectors together with the case's
// label.
void expectNear(glm::vec3 a, glm::vec3 b, const char* what) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}
} // namespace

TEST_F(CoreTest, EulerAnglesFollowTheLeftHandedConvention) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 axis, expected;
        const char* what;
    };
    for (const Case& c : {Case{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}, "positive Y turns +Z towards +X"},
                          Case{{90, 0, 0}, {0, 1, 0}, {0, 0, 1}, "positive X turns +Y towards +Z"},
                          Case{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}, "positive X tips forward down"},
                          Case{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}, "positive Z turns +X towards +Y"},
                          Case{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, "Z is applied before Y"}}) {
        // The last case fixes the order of rotation: Z turns +X to +Y, which Y then leaves alone.
        // With Y first, +X would go to -Z and stay there.
        expectNear(eulerToQuat(c.euler) * c.axis, c.expected, c.what);
    }
    for (glm::vec3 e :
         {glm::vec3(10, 20, 30), glm::vec3(350, 100, 200), glm::vec3(0, 270, 0), glm::vec3(45, 0, 300)}) {
        glm::vec3 back = quatToEuler(eulerToQuat(e));
        // Each angle must come back in the range from 0 up to but not including 360.
        EXPECT_TRUE(back.x >= 0 && back.x < 360 && back.y >= 0 && back.y < 360 && back.z >= 0 &&
                    back.z < 360);
        glm::quat a = eulerToQuat(e), b = eulerToQuat(back);
        // Compares rotations instead of angles, because different Euler triples can describe the
        // same one. The absolute value is needed since q and -q are also the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f)
            << "round trip of " << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(CoreTest, ReparentingKeepsOrResetsTheWorldPose) {
    SceneObject& parent = world.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    SceneObject& child = world.createObject("child");
    child.transform().setPosition({10, 0, 2});

    child.transform().setParent(&parent.transform(), true);
    expectNear(child.transform().position(), {10, 0, 2}, "kept world position");
    // The child lies 2 along world +Z from the parent. Turned 90 degrees about Y, the parent's
    // local X points to world -Z, so that is -2 along X, and the scale of 2 halves it to -1.
    expectNear(child.transform().localPosition(), {-1, 0, 0}, "local position in the rotated, scaled parent");

    child.transform().setParent(nullptr, false);
    // Without a parent, local and world position coincide, so the kept local (-1, 0, 0) becomes
    // the world position.
    expectNear(child.transform().position(), {-1, 0, 0}, "local pose kept, world pose changed");

    child.transform().setParent(&parent.transform(), false);
    // Hanging a parent under its own child would form a cycle, so it is refused, and the checks
    // that follow confirm that the hierarchy is unchanged.
    EXPECT_THROW(parent.transform().setParent(&child.transform()), InvalidOperationError);
    EXPECT_EQ(parent.transform().childCount(), 1);
    EXPECT_EQ(parent.transform().find("child"), &child.transform());
}

// One case throws a std::exception and the other a plain int, which a handler for std::exception
// alone would let through.
TEST_F(CoreTest, AnEventListenerThatThrowsAnythingIsLoggedAndTheOthersRun) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* logged;
    };
    const Case cases[] = {
        {"a std::exception", [] { throw std::runtime_error("boom"); },
         "Exception in an event listener: boom"},
        {"something else", [] { throw 42; }, "Unknown exception in an event listener"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EventList list;
        int after = 0;
        // The failing listener is added first, so the second one can run only if the list carries
        // on after the throw.
        list.addListener(c.fail);
        list.addListener([&] { ++after; });
        EXPECT_NO_THROW(list.invoke());
        EXPECT_EQ(after, 1);
        EXPECT_TRUE(log.contains(c.logged));
    }
}

TEST_F(CoreTest, AnUnnamedEventPassesAThrowOnAndANamedOneLogsItAndCallsTheRest) {
    struct Case {
        const char* name; ///< null: unnamed
        bool throwsOut;
        const char* logged;
    };
    for (const Case& c : {Case{nullptr, true, nullptr},
                          Case{"Changed", false, "Exception in a subscriber of Changed: boom"}}) {
        SCOPED_TRACE(c.name ? c.name : "unnamed");
        LogCapture log;
        // The name decides how a throw is treated: without one it reaches the caller of invoke,
        // with one it is logged under that name.
        Event<int> event = c.name ? Event<int>(c.name) : Event<int>();
        int later = 0;
        event.subscribe([](int) { throw std::runtime_error("boom"); });
        event.subscribe([&](int v) { later += v; });
        if (c.throwsOut)
            EXPECT_THROW(event.invoke(2), std::runtime_error);
        else
            EXPECT_NO_THROW(event.invoke(2));
        // The adding subscriber comes second. The unnamed event stops at the throw and leaves 0,
        // while the named one goes on and adds the argument, 2.
        EXPECT_EQ(later, c.throwsOut ? 0 : 2);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        // A subscriber that throws is not removed, under either policy.
        EXPECT_TRUE(event.hasSubscribers());
    }
}
