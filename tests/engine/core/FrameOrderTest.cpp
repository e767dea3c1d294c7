// The exact clock of fixed frames, when components created during a frame first run, and what a scene
// replacement does with delayed removals, teardown hooks and removed components.

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> frameJournal;

/// Counts its first-frame hook and ticks; writes its teardown hooks into the journal.
class Probe : public Component {
  public:
    std::string tag = "probe";
    int starts = 0, updates = 0, fixedUpdates = 0;
    long startFrame = -1, firstUpdateFrame = -1;
    void start() override {
        ++starts;
        startFrame = Time::frameCount();
    }
    void update() override {
        if (updates++ == 0) firstUpdateFrame = Time::frameCount();
    }
    void fixedUpdate() override { ++fixedUpdates; }
    void onDisable() override { frameJournal.push_back(tag + ":disable"); }
    void onDestroy() override { frameJournal.push_back(tag + ":destroy"); }
};

/// Where in the frame a new Probe gets created.
enum class Step {
    FrameStart,
    Start,
    FixedUpdate,
    Update,
    Routine,
    Invoke,
    Tweens,
    LateUpdate,
    Render,
    EndOfFrame
};

/// Creates one Probe on its object from the chosen hook, in the frame it is armed for.
class Creator : public Component {
  public:
    Step step = Step::Update;
    long armedFrame = 0;
    Probe* made = nullptr;
    void makeIf(Step at) {
        if (at == step && !made && Time::frameCount() == armedFrame)
            made = &gameObject().addComponent<Probe>();
    }
    void start() override { makeIf(Step::Start); }
    void fixedUpdate() override { makeIf(Step::FixedUpdate); }
    void update() override {
        makeIf(Step::Update);
        if (step == Step::Invoke && Time::frameCount() == armedFrame) invoke("Make", 0);
    }
    void lateUpdate() override { makeIf(Step::LateUpdate); }
    void Make() { makeIf(Step::Invoke); }
    engine::Routine Run() {
        while (true) {
            makeIf(Step::Routine);
            co_await NextFrame{};
        }
    }
};

/// Calls a function at one step of every frame.
class Hooks : public System {
  public:
    std::function<void()> atFrameStart, afterRoutines_, afterLateTicks_, endOfFrame_;
    void frameStart() override {
        if (atFrameStart) atFrameStart();
    }
    void afterRoutines(float, float) override {
        if (afterRoutines_) afterRoutines_();
    }
    void afterLateTicks() override {
        if (afterLateTicks_) afterLateTicks_();
    }
    void endOfFrame() override {
        if (endOfFrame_) endOfFrame_();
    }
};

struct FrameOrderTest : ::testing::Test {
    void SetUp() override {
        frameJournal.clear();
        Log::setTerminalEcho(false);
        ClassBuilder<Creator>("Creator").operation("Make", &Creator::Make);
    }
};

} // namespace

TEST(ExactClock, FixedFramesKeepTimeExactFromTheFrameCount) {
    World world;
    // Frame n ends at exactly n/60 s, in game time and unscaled time; 75 frames used to give 1.2500000652.
    for (int n = 1; n <= 3600; ++n) {
        world.fixedFrame(60);
        ASSERT_EQ(world.clock().unscaledTime, n / 60.0) << "frame " << n;
        ASSERT_EQ(world.clock().time, n / 60.0) << "frame " << n;
        ASSERT_EQ(world.clock().unscaledFrameStart, (n - 1) / 60.0) << "frame " << n;
    }
    // Half speed from here: game time grows by 1/120 per frame, still exactly.
    Time::setTimeScale(0.5f);
    for (int n = 1; n <= 120; ++n)
        world.fixedFrame(60);
    EXPECT_EQ(world.clock().time, 60.0 + 120 * 0.5 / 60.0);
    EXPECT_EQ(world.clock().unscaledTime, 62.0);
}

TEST(ExactClock, TimersWrittenInDecimalSecondsEndOnTheirFrame) {
    // Float delays are read as the decimal they were written as: 0.1 s is 6 frames, 19.5 s is 1170.
    struct Case {
        float delay;
        long dueFrame;
    };
    // clang-format off
    const Case cases[] = {{0.1f, 6}, {0.5f, 30}, {10.0f, 600}, {19.5f, 1170}, {20.0f, 1200}, {30.0f, 1800}};
    // clang-format on
    for (const Case& c : cases) {
        World world;
        SceneObject& doomed = world.createObject("doomed");
        Ref<SceneObject> ref(&doomed);
        world.destroy(doomed, c.delay);
        long goneAt = 0;
        for (long n = 1; n <= 1900 && !goneAt; ++n) {
            world.fixedFrame(60);
            if (!ref) goneAt = n;
        }
        EXPECT_EQ(goneAt, c.dueFrame) << "delay " << c.delay;
    }
}

TEST_F(FrameOrderTest, AComponentCreatedDuringAFrameStartsAndTicksInTheNextOneWhateverStepMadeIt) {
    struct Case {
        const char* name;
        Step step;
    };
    // clang-format off
    const Case cases[] = {
        {"input (frame start)", Step::FrameStart}, {"a first-frame hook", Step::Start},
        {"a physics tick", Step::FixedUpdate},     {"a frame tick", Step::Update},
        {"a routine", Step::Routine},              {"a named invocation", Step::Invoke},
        {"the tween step", Step::Tweens},          {"a late tick", Step::LateUpdate},
        {"rendering", Step::Render},               {"the end of the frame", Step::EndOfFrame},
    };
    // clang-format on
    for (const Case& c : cases) {
        World world;
        Hooks hooks;
        world.addSystem(&hooks);
        SceneObject& o = world.createObject("o");
        Probe* made = nullptr;
        auto makeAt = [&](Step at) {
            return [&, at] {
                if (c.step == at && !made && Time::frameCount() == 3) made = &o.addComponent<Probe>();
            };
        };
        hooks.atFrameStart = makeAt(Step::FrameStart);
        hooks.afterRoutines_ = makeAt(Step::Tweens);
        hooks.afterLateTicks_ = makeAt(Step::Render);
        hooks.endOfFrame_ = makeAt(Step::EndOfFrame);
        // The creator is made in frame 2 so its own first-frame hook runs in frame 3.
        Creator* creator = nullptr;
        world.fixedFrame(60);
        world.fixedFrame(60);
        creator = &o.addComponent<Creator>();
        creator->step = c.step;
        creator->armedFrame = 3;
        creator->startRoutine(creator->Run());
        world.fixedFrame(60); // frame 3: the probe is created
        Probe* probe = made ? made : creator->made;
        ASSERT_NE(probe, nullptr) << c.name;
        EXPECT_EQ(probe->starts, 0) << c.name;
        EXPECT_EQ(probe->updates, 0) << c.name;
        EXPECT_EQ(probe->fixedUpdates, 0) << c.name;
        world.fixedFrame(60); // frame 4: first-frame hook, then its first tick
        EXPECT_EQ(probe->startFrame, 4) << c.name;
        EXPECT_EQ(probe->firstUpdateFrame, 4) << c.name;
        world.removeSystem(&hooks);
    }
}

// A component switched off before its first-frame hook waits in the queue for as many frames as it stays
// off (the queue is not looked at again while nothing is switched on), and starts in the first frame that
// begins with it on, however it was switched on; one switched on by another's first-frame hook starts in
// the frame after, as it comes before that one in the queue.
TEST_F(FrameOrderTest, AComponentSwitchedOffBeforeItsStartStartsOnceItIsOnAgain) {
    /// Switches its target object on from its own first-frame hook.
    class Switcher : public Component {
      public:
        SceneObject* target = nullptr;
        void start() override { target->setActive(true); }
    };
    enum class How { Object, Parent, Component, ByAStart };
    struct Case {
        const char* name;
        How how;
        long expectedStart; ///< switched on between frames 5 and 6
    };
    const Case cases[] = {{"its object", How::Object, 6},
                          {"its parent", How::Parent, 6},
                          {"the component itself", How::Component, 6},
                          {"another's first-frame hook", How::ByAStart, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        SceneObject& parent = world.createObject("parent");
        SceneObject& o = world.createObject("o");
        o.transform().setParent(&parent.transform(), false);
        Probe& probe = o.addComponent<Probe>();
        Probe& other = world.createObject("other").addComponent<Probe>(); // starts at once
        (c.how == How::Parent ? parent : o).setActive(false);
        if (c.how == How::Component) {
            o.setActive(true);
            probe.setEnabled(false);
        }
        for (int frame = 1; frame <= 5; ++frame)
            world.fixedFrame(60);
        EXPECT_EQ(probe.starts, 0);
        EXPECT_EQ(other.startFrame, 1);
        switch (c.how) {
        case How::Object:
            o.setActive(true);
            break;
        case How::Parent:
            parent.setActive(true);
            break;
        case How::Component:
            probe.setEnabled(true);
            break;
        case How::ByAStart:
            world.createObject("switcher").addComponent<Switcher>().target = &o;
            break;
        }
        for (int frame = 6; frame <= 8; ++frame)
            world.fixedFrame(60);
        EXPECT_EQ(probe.starts, 1);
        EXPECT_EQ(probe.startFrame, c.expectedStart);
    }
}

TEST_F(FrameOrderTest, ADelayedRemovalOfASurvivingObjectStillHappensAfterALoad) {
    World world;
    world.replaceScene("first", nullptr);
    SceneObject& keeper = world.createObject("keeper");
    world.dontDestroyOnLoad(keeper);
    Ref<SceneObject> ref(&keeper);
    world.destroy(keeper, 0.5f);
    for (int n = 0; n < 10; ++n)
        world.fixedFrame(60);
    world.replaceScene("second", nullptr);
    ASSERT_TRUE(ref) << "it survives the load";
    for (int n = 10; n < 29; ++n)
        world.fixedFrame(60);
    EXPECT_TRUE(ref) << "not yet: 0.5 s is frame 30";
    world.fixedFrame(60);
    EXPECT_FALSE(ref);
}

/// Creates an object from its destroy hook, as teardown code sometimes does.
class Littering : public Component {
  public:
    Ref<SceneObject>* made = nullptr;
    void onDestroy() override { *made = Ref<SceneObject>(&gameObject().world().createObject("litter")); }
};

TEST_F(FrameOrderTest, ObjectsMadeByTeardownHooksOfTheOldSceneDoNotReachTheNewOne) {
    World world;
    world.replaceScene("first", nullptr);
    Ref<SceneObject> litter;
    world.createObject("old").addComponent<Littering>().made = &litter;
    bool loaderSawLitter = true;
    world.replaceScene("second", [&] { loaderSawLitter = world.findObject("litter") != nullptr; });
    EXPECT_FALSE(loaderSawLitter);
    EXPECT_FALSE(litter);
    EXPECT_EQ(world.objects().size(), 0u);
}

TEST_F(FrameOrderTest, AComponentRemovedAndDeactivatedInOneFrameGetsOneDisableAndOneRemovalAtTheEnd) {
    struct Case {
        const char* name;
        bool deactivateFirst;
    };
    for (const Case& c : {Case{"removed, then its object deactivated", false},
                          Case{"object deactivated, then the component removed", true}}) {
        frameJournal.clear();
        World world;
        Hooks hooks;
        world.addSystem(&hooks);
        SceneObject& o = world.createObject("o");
        Probe& probe = o.addComponent<Probe>();
        world.fixedFrame(60);
        std::vector<std::string> duringFrame;
        hooks.afterRoutines_ = [&] {
            if (Time::frameCount() != 2) return;
            if (c.deactivateFirst) o.setActive(false);
            world.destroy(probe);
            if (!c.deactivateFirst) o.setActive(false);
            duringFrame = frameJournal;
        };
        world.fixedFrame(60);
        const std::vector<std::string> disableAtOnce = {"probe:disable"};
        EXPECT_EQ(duringFrame, c.deactivateFirst ? disableAtOnce : std::vector<std::string>{}) << c.name;
        EXPECT_EQ(frameJournal, (std::vector<std::string>{"probe:disable", "probe:destroy"})) << c.name;
        world.removeSystem(&hooks);
    }
}
