// Switching objects on and off at once and after real-time delays, with missing objects tolerated or not.

#include "AnimationFixture.h"

#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "game/utilities/ActivationSugar.h"

#include <functional>

using Zemra::Utilities::ActivationSugar;

namespace {

/// Counts its enable and disable hooks.
class Switchable : public engine::Component {
  public:
    // Attaching the component to an active object already runs onEnable, so these counts rise
    // before a test acts. A test either resets them or reckons with that first enable.
    int enables = 0, disables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

using ActivationSugarTest = AnimationFixture;

} // namespace

// Each row starts a new object in the given state, runs one call and compares the state and the
// hook counts. The counts tell apart calls that end alike: Reactivate leaves an active object
// active, as On does, but must run one disable and one enable on the way.
TEST_F(ActivationSugarTest, SwitchesAtOnce) {
    struct Case {
        const char* name;
        bool startActive;
        std::function<void(engine::SceneObject&)> act;
        bool active;
        int enables, disables;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"on", false, [](engine::SceneObject& o) { ActivationSugar::On(o); }, true, 1, 0},
        {"on when on already", true, [](engine::SceneObject& o) { ActivationSugar::On(o); }, true, 0, 0},
        {"off", true, [](engine::SceneObject& o) { ActivationSugar::Off(o); }, false, 0, 1},
        {"reactivate runs both hooks", true, [](engine::SceneObject& o) { ActivationSugar::Reactivate(o); },
         true, 1, 1},
        {"switch turns off", true, [](engine::SceneObject& o) { ActivationSugar::SwitchActivity(o); }, false,
         0, 1},
        {"switch turns on", false, [](engine::SceneObject& o) { ActivationSugar::SwitchActivity(o); }, true,
         1, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        engine::SceneObject& o = world.createObject(c.name);
        auto& probe = o.addComponent<Switchable>();
        o.setActive(c.startActive);
        // Attaching the probe and setting the start state may both have run hooks. Without this
        // reset, "on when on already" would count the enable from the set-up instead of 0.
        probe.enables = probe.disables = 0;
        c.act(o);
        EXPECT_EQ(o.activeSelf(), c.active) << c.name;
        EXPECT_EQ(probe.enables, c.enables) << c.name;
        EXPECT_EQ(probe.disables, c.disables) << c.name;
    }
}

TEST_F(ActivationSugarTest, AMissingObjectIsToleratedUnlessItIsRequired) {
    // A default-built reference points at no object. All the calls below get this same one, so
    // they differ only in the overload and in whether a missing object is tolerated.
    engine::Ref<engine::SceneObject> missing;
    EXPECT_FALSE(ActivationSugar::IsObjectValid(missing));
    EXPECT_NO_THROW(ActivationSugar::Off(missing));
    // With a delay as the second argument, the flag moves to third place. Left out, it tolerates
    // the missing object, just as in the calls without a delay.
    EXPECT_NO_THROW(ActivationSugar::On(missing, 0.5f));
    EXPECT_NO_THROW(ActivationSugar::Reactivate(missing, 0.5f));
    // clang-format off
    const std::vector<std::function<void()>> required = {
        [&] { ActivationSugar::IsObjectValid(missing, false); },
        [&] { ActivationSugar::Off(missing, false); },
        [&] { ActivationSugar::On(missing, false); },
        [&] { ActivationSugar::SwitchActivity(missing, false); },
        [&] { ActivationSugar::On(missing, 1.0f, false); },
        [&] { ActivationSugar::Reactivate(missing, 1.0f, false); },
    };
    // clang-format on
    for (const auto& call : required) {
        try {
            call();
            // Reached only if the call returned normally. The failure is recorded without leaving
            // the loop, so the remaining calls are still tried.
            ADD_FAILURE() << "no error";
        } catch (const engine::ArgumentMissingError& e) {
            EXPECT_NE(std::string(e.what()).find("GameObject you want to change activity"),
                      std::string::npos);
        }
    }
    // The fixture clears the tweens before each test, so 0 covers both the tolerated and the
    // refused delayed calls: neither kind may leave a timer behind.
    EXPECT_EQ(engine::Tweens::system().activeCount(), 0) << "nothing scheduled for a missing object";
}

TEST_F(ActivationSugarTest, DelayedSwitchesCountRealTimeAndDieWithTheGlobalClear) {
    engine::SceneObject& banner = world.createObject("banner");
    banner.setActive(false);
    engine::SceneObject& popup = world.createObject("popup");
    auto& popupProbe = popup.addComponent<Switchable>();
    engine::SceneObject& cancelled = world.createObject("cancelled");
    // With scaled time standing still, only a delay that counts real time can run out in the
    // frames below.
    engine::Time::setTimeScale(0);
    ActivationSugar::On(banner, 0.5f);
    ActivationSugar::Reactivate(popup, 0.25f);
    EXPECT_FALSE(popup.activeSelf()) << "off at once";
    // 14 frames are 0.233 s, just short of the 0.25 s delay. The two frames that follow bring it
    // to 0.267 s, just past it.
    Frames(14);
    EXPECT_FALSE(popup.activeSelf());
    Frames(2);
    EXPECT_TRUE(popup.activeSelf()) << "on again after a quarter second of real time";
    EXPECT_EQ(popupProbe.disables, 1);
    // One enable comes from attaching the probe to the active popup, the other from the delayed
    // half of Reactivate.
    EXPECT_EQ(popupProbe.enables, 2);
    EXPECT_FALSE(banner.activeSelf());
    // This makes 31 frames in all, or 0.517 s, past the banner's 0.5 s. At 16 frames it was still
    // off, so the two delays run independently.
    Frames(15);
    EXPECT_TRUE(banner.activeSelf()) << "a time scale of 0 does not hold it back";

    ActivationSugar::Off(cancelled, 0.1f);
    // The clear comes before any frame has run, so the call is still pending. The 20 frames after
    // it last 0.333 s, well past the 0.1 s delay, so a surviving call would have switched the
    // object off.
    engine::Tweens::clear();
    Frames(20);
    EXPECT_TRUE(cancelled.activeSelf()) << "the global clear killed the call";
}

// All three objects exist when the calls are made, so nothing is refused at that point. They are
// destroyed while the calls wait, which leaves only the check at the end of the delay to notice.
TEST_F(ActivationSugarTest, ADelayedSwitchChecksItsObjectAgainWhenItRuns) {
    engine::Ref<engine::SceneObject> gone(world.createObject("gone"));
    engine::Ref<engine::SceneObject> required(world.createObject("required"));
    engine::Ref<engine::SceneObject> reactivated(world.createObject("reactivated"));
    ActivationSugar::Off(gone, 0.1f);
    ActivationSugar::Off(required, 0.1f, false);
    // Reactivate is told that its object is required too, yet the single error expected below
    // means that its delayed half passes over a destroyed object in silence.
    ActivationSugar::Reactivate(reactivated, 0.1f, false);
    world.destroy(*gone);
    world.destroy(*required);
    world.destroy(*reactivated);
    Frames(10);
    // The failure of a delayed call arrives as an error in the log and does not escape from the
    // frame loop. The assertion is fatal because the next line reads the first entry.
    ASSERT_EQ(Errors().size(), 1u) << "only the required one complains";
    EXPECT_NE(Errors()[0].find("GameObject you want to change activity"), std::string::npos) << Errors()[0];
}
