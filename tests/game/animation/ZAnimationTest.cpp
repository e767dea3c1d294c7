// The tween animation components: play modes, start waits and pauses, loops, the end of one-shot
// animations, and the tween each kind builds.

#include "AnimationFixture.h"

#include "engine/core/Errors.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/RenderSystem.h"
#include "engine/ui/UiImage.h"
#include "game/animation/FadeAnimation.h"
#include "game/animation/MovementAnimation.h"
#include "game/animation/RotateAnimation.h"
#include "game/animation/ScaleAnimation.h"
#include "game/animation/TweenSugar.h"
#include "game/health/Health.h"

#include <glm/gtc/constants.hpp>

using namespace Zemra::Animations;
using engine::SceneObject;
using Zemra::Common::Axis;

namespace {

// Runs the tween components frame by frame at 60 frames a second and compares scale, position,
// heading and colour with the values expected at chosen frames. Settings are made in the callback
// handed to Make, before the component's first frame. From there a component either starts by
// itself or, with PlayByScript, waits for the test to call Play, Stop or Restart. The frame
// numbers rest on the default duration of 0.5 s, which is 30 frames; tests that run 31 allow one
// more for the start.
struct ZAnimationTest : AnimationFixture {
    /// A move along Y by 1 in 0.5 s.
    MovementAnimation& Bob(const std::function<void(MovementAnimation&)>& more = {}) {
        // The axis is set before the caller's changes, so a caller can still replace it.
        return Make<MovementAnimation>("bob", [&](MovementAnimation& a) {
            a._axis = Axis::Y;
            if (more) more(a);
        });
    }
    /// Heading about Z in degrees, 0..360.
    static float TurnAboutZ(const engine::Transform& t) {
        // Turned about Z by an angle a, the right vector is (cos a, sin a), so atan2 gives the
        // angle back in the range -180 to 180. A heading of 270 comes out as -90 and is shifted to
        // 270 below.
        const glm::vec3 r = t.right();
        float deg = glm::degrees(std::atan2(r.y, r.x));
        // The small margin keeps a heading of 0 that rounding made slightly negative from being
        // reported as almost 360.
        return deg < -0.01f ? deg + 360 : deg;
    }
};

/// A value expected at a frame (the clock reads frame / 60 s).
struct At {
    // Lists of these are in rising order of frames, because the clock only moves forward from one
    // sample to the next.
    long frame;
    float value;
};

} // namespace

TEST_F(ZAnimationTest, WithTheDefaultsItPlaysOnceOnItsFirstFrameTowardsOneWithInOutSine) {
    auto& scale =
        Make<ScaleAnimation>("crate", [](ScaleAnimation& a) { a.transform().setLocalScale(glm::vec3(3)); });
    EXPECT_FALSE(scale.Tween().isActive()) << "nothing before the first frame";
    for (const At& at : {At{15, 2.0f}, At{30, 1.0f}, At{60, 1.0f}}) { // InOutSine is 0.5 at half time
        ToFrame(at.frame);
        EXPECT_NEAR(scale.transform().localScale().x, at.value, 1e-4f) << "frame " << at.frame;
    }
    EXPECT_EQ(scale.CalculatedDuration(), 0.5f);
    EXPECT_FALSE(scale.Tween().isPlaying()) << "done";
}

TEST_F(ZAnimationTest, APongWithAStartWaitAndAPauseRestsThenGoesThereAndBackAndRestsAgain) {
    auto& bob = Bob([](MovementAnimation& a) {
        a._isPong = true;
        a.startDelay = 2;
        a.delayBetweenCycles = 1;
    });
    // The first frame starts the routine at 1/60 s: still until 2 s later, there and back in 1 s, still 1 s.
    const At samples[] = {{60, 0},  {120, 0}, {135, 0.5f}, {150, 1}, {165, 0.5f}, {180, 0},
                          {200, 0}, {240, 0}, {255, 0.5f}, {270, 1}, {300, 0}};
    // A full cycle is 120 frames: 30 out, 30 back and 60 of rest. The second cycle therefore
    // repeats the first 120 frames later: frames 135 and 255 both read 0.5, frames 150 and 270
    // both read 1. The samples at 200 and 240 lie in the rest between them.
    for (const At& at : samples) {
        ToFrame(at.frame);
        EXPECT_NEAR(bob.transform().position().y, at.value, 1e-3f) << "frame " << at.frame;
    }
}

// Each cycle adds 90 degrees to where the last one ended, instead of turning to 90 again. The
// pairs 32 and 61, and 92 and 121, have equal values because the wheel rests between them.
TEST_F(ZAnimationTest, AnIncrementalRotationTurnsAFurtherStepEachCycleAndRestsBetween) {
    auto& turn = Make<RotateAnimation>("wheel", [](RotateAnimation& a) {
        a._isIncremental = true;
        a.to = 90;
        a.delayBetweenCycles = 0.5f;
    });
    // A start wait of 0 lasts to frame 2; each cycle is 30 frames of turning and 30 of rest.
    const At samples[] = {{16, 45},  {32, 90},   {61, 90},   {76, 135},
                          {92, 180}, {121, 180}, {152, 270}, {212, 0}};
    for (const At& at : samples) {
        ToFrame(at.frame);
        // Four steps of 90 make a full turn, which reads as 0 in the last sample; fmod maps a
        // reading of exactly 360 to 0 as well.
        EXPECT_NEAR(std::fmod(TurnAboutZ(turn.transform()), 360.0f), at.value, 0.05f) << "frame " << at.frame;
    }
    EXPECT_TRUE(turn.IsIncremental());
    // At frame 212 the fourth turn is done but its rest of 30 frames is not, and the count stands
    // at 3.
    EXPECT_EQ(turn.LoopCount(), 3);
}

TEST_F(ZAnimationTest, EachPlayModeStartsAtItsOwnMoment) {
    engine::RenderSystem render{engine::Renderer::Backend::Headless};
    // The render system is a local variable, while the world belongs to the fixture and outlives
    // it. It has to be removed at the end of the test, or the world would keep a pointer to a
    // destroyed object.
    world.addSystem(&render);
    world.createObject("camera").addComponent<engine::Camera>();
    // Becoming visible takes a camera, a mesh and a renderer, so the sign gets the last two here.
    // Its end value of 2 differs from the starting scale of 1, so that playing shows.
    auto shown = [&](ScaleAnimation& a) {
        a.gameObject().addComponent<engine::MeshFilter>();
        a.gameObject().addComponent<engine::MeshRenderer>();
        a.transform().setPosition({0, 0, -10}); // behind the camera
        a._playMode = AnimationPlayMode::PlayOnVisible;
        a.to = 2;
    };
    auto& onVisible = Make<ScaleAnimation>("sign", shown);
    auto& byScript = Make<ScaleAnimation>("door", [](ScaleAnimation& a) {
        a._playMode = AnimationPlayMode::PlayByScript;
        a.to = 2;
    });
    // 40 frames are more than the 30 a play would take, so an animation that had started by itself
    // would already have reached 2.
    ToFrame(40);
    EXPECT_EQ(onVisible.transform().localScale().x, 1.0f) << "never seen yet";
    EXPECT_EQ(byScript.transform().localScale().x, 1.0f) << "waits for a call";
    EXPECT_FALSE(byScript.Tween().isActive());

    onVisible.transform().setPosition({0, 0, 10});
    byScript.Play();
    // Again 40 frames: 30 for the tween and some to spare for the frame in which the sign is first
    // seen.
    ToFrame(80);
    EXPECT_TRUE(onVisible.IsAlreadyAnimated());
    EXPECT_NEAR(onVisible.transform().localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(byScript.transform().localScale().x, 2.0f, 1e-4f);

    onVisible.Stop();
    // Back to 1, so that a second play would show as a change. The sign then spends 5 frames out
    // of sight and 35 in sight, long enough for another pass to reach 2.
    onVisible.transform().setLocalScale(glm::vec3(1));
    onVisible.transform().setPosition({0, 0, -10});
    ToFrame(85);
    onVisible.transform().setPosition({0, 0, 10});
    ToFrame(120);
    EXPECT_EQ(onVisible.transform().localScale().x, 1.0f) << "seen again: it played once only";
    world.removeSystem(&render);
}

// One component plays a plain tween, the other goes back and forth with a pause between cycles.
// Stop has to hold both, though they are driven in different ways.
TEST_F(ZAnimationTest, StopStopsInEitherModeAndPlayGoesOnFromThere) {
    auto& direct = Bob([](MovementAnimation& a) { a._playMode = AnimationPlayMode::PlayByScript; });
    auto& looped = Bob([](MovementAnimation& a) {
        a._isPong = true;
        a.delayBetweenCycles = 1;
    });
    direct.Stop();
    EXPECT_TRUE(direct.Tween().isActive()) << "stopping a component that never played builds its tween";
    ToFrame(10);
    EXPECT_EQ(direct.transform().position().y, 0.0f);
    direct.Play();
    // 15 of the 30 frames have passed since Play, so the direct move is stopped about half way.
    // The looped one began on its first frame and is on its way out, beyond 0.5.
    ToFrame(25);
    const float directStopped = direct.transform().position().y;
    direct.Stop();
    const float loopedStopped = looped.transform().position().y;
    looped.Stop();
    EXPECT_GT(loopedStopped, 0.5f);
    // 175 frames are longer than a whole cycle of the looped move, 30 + 30 + 60 = 120, so a loop
    // that kept running would have moved on.
    ToFrame(200);
    EXPECT_EQ(direct.transform().position().y, directStopped);
    EXPECT_EQ(looped.transform().position().y, loopedStopped) << "the yoyo is paused too, not left looping";
    direct.Play();
    // 30 frames are more than the remaining half needs. Reaching 1 alone would not tell going on
    // from starting over; the position held at frame 200 is checked above.
    ToFrame(230);
    EXPECT_NEAR(direct.transform().position().y, 1.0f, 1e-4f) << "on from where it stopped";
}

TEST_F(ZAnimationTest, AFinishedOneShotPlaysAgainAndRestartGoesBackToTheBeginning) {
    auto& bob = Bob();
    ToFrame(40);
    EXPECT_NEAR(bob.transform().position().y, 1.0f, 1e-5f);
    bob.Play();
    EXPECT_EQ(bob.transform().position().y, 0.0f) << "back at its start at once";
    // 15 frames after the second Play at frame 40, half of the 30, where InOutSine is at 0.5.
    ToFrame(55);
    EXPECT_NEAR(bob.transform().position().y, 0.5f, 1e-3f) << "and played again";
    // Called in the middle of a pass, unlike the Play above, which met a finished one. Frame 85 is
    // then exactly 30 frames later.
    bob.Restart(false);
    EXPECT_EQ(bob.transform().position().y, 0.0f) << "back at the beginning at once";
    ToFrame(85);
    EXPECT_NEAR(bob.transform().position().y, 1.0f, 1e-5f);
}

TEST_F(ZAnimationTest, AOneShotThatEndsItsObjectWaitsUntilItHasFinished) {
    struct Case {
        const char* name;
        float startDelay;
        bool withHealth, pong;
        // Counted from the frame in which the case begins. With a start delay of 1 s the pass ends
        // around 60 + 30 = 90, between 85 and 92; the case with a health is allowed one frame
        // more.
        long aliveAt, goneBy; // frames; 0: never gone
    };
    // clang-format off
    const Case cases[] = {
        {"plays at once: gone when the pass ends", 0, false, false, 29, 31},
        {"after a start wait: the wait is added", 1, false, false, 85, 92},
        {"with a health: a hit that kills", 1, true, false, 85, 93},
        {"a loop never ends its object", 0, false, true, 300, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world and its clock, which is not reset between them, so frames are
        // taken relative to this one.
        const long start = world.clock().frameCount;
        bool died = false;
        auto& a = Make<ScaleAnimation>("puff", [&](ScaleAnimation& s) {
            s._destroyOnFinish = true;
            s.startDelay = c.startDelay;
            s._isPong = c.pong;
            if (c.withHealth) {
                auto& h = s.gameObject().addComponent<Zemra::Gameplay::Health>();
                h._maxPoints = 3;
                h.Died.subscribe([&] { died = true; });
            }
        });
        // The reference turns empty when the object is destroyed, so it can be tested afterwards.
        // The component reference a must not be used from the first ToFrame on, since its object
        // may be gone.
        engine::Ref<SceneObject> object(a.gameObject());
        ToFrame(start + c.aliveAt);
        EXPECT_TRUE(object) << "still playing at frame " << c.aliveAt;
        if (c.goneBy) {
            ToFrame(start + c.goneBy);
            EXPECT_FALSE(object) << "gone by frame " << c.goneBy;
            // With a health the object must go by dying, which raises Died. Without one nobody
            // subscribed and the flag stays false.
            EXPECT_EQ(died, c.withHealth);
        }
        // The looping case is still alive here. Its object is removed so that it doesn't play on
        // into whatever follows.
        if (object) world.destroy(*object);
        Frames(1);
    }
    EXPECT_TRUE(Errors().empty());
}

// The object stands at (5, 0, 1) and to is 2 along Y. A world point is 2 on that axis and 0 on the
// others, so the first case jumps to (0, 2, 0). An offset adds to the position and gives (5, 2,
// 1). End point mode ignores to and jumps to (7, 7, 7). The three come back to (5, 0, 1).
TEST_F(ZAnimationTest, AMoveFromJumpsToItsPointAtOnceAndComesBack) {
    struct Case {
        const char* name;
        bool relative, endPointMode;
        glm::vec3 first, last;
    };
    // clang-format off
    const Case cases[] = {
        {"from a world point", false, false, {0, 2, 0}, {5, 0, 1}},
        {"from an offset", true, false, {5, 2, 1}, {5, 0, 1}},
        {"from the end point", false, true, {7, 7, 7}, {5, 0, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& a = Bob([&](MovementAnimation& m) {
            m._playMode = AnimationPlayMode::PlayByScript;
            m._isFrom = true;
            m._isRelative = c.relative;
            m._endPoint = {7, 7, 7};
            m.to = 2;
            m.transform().setPosition({5, 0, 1});
            // _endPoint is filled in for each case but counts only after this switch, so the first
            // two also show that it is ignored otherwise.
            if (c.endPointMode) m.ToggleMode();
        });
        a.Play();
        // No frame runs between Play and this check, so the jump has to happen inside the call.
        EXPECT_TRUE(Near(a.transform().position(), c.first)) << "at once";
        Frames(31);
        EXPECT_TRUE(Near(a.transform().position(), c.last));
        world.destroy(a.gameObject());
    }
}

TEST_F(ZAnimationTest, RelativeAnimationsAddToWhereTheObjectIs) {
    auto& grow = Make<ScaleAnimation>("grow", [](ScaleAnimation& a) {
        a._isRelative = true;
        a.transform().setLocalScale({1, 2, 3});
    });
    auto& slide = Make<MovementAnimation>("slide", [](MovementAnimation& a) {
        a._isRelative = true;
        a.to = 2;
        a.transform().setPosition({1, 1, 1});
    });
    auto& spin = Make<RotateAnimation>("spin", [](RotateAnimation& a) {
        a._isRelative = true;
        a.to = 30;
        a.transform().setEulerAngles({0, 0, 45});
    });
    // The expected values are start plus change: scale (1, 2, 3) + 1 on each axis, position 1 + 2
    // on the default axis X, heading 45 + 30 = 75 about the default axis Z.
    Frames(31);
    EXPECT_TRUE(Near(grow.transform().localScale(), {2, 3, 4}));
    EXPECT_TRUE(Near(slide.transform().position(), {3, 1, 1}));
    EXPECT_NEAR(TurnAboutZ(spin.transform()), 75, 0.01f);
}

TEST_F(ZAnimationTest, AFadeTweensTheRendererAndTheGraphicAndFailsWithNeither) {
    auto& both = Make<FadeAnimation>("both", [](FadeAnimation& a) {
        a._playMode = AnimationPlayMode::PlayByScript;
        a.to = 0;
        a.gameObject().addComponent<engine::MeshRenderer>();
        a.gameObject().addComponent<engine::UiImage>();
    });
    both.Play();
    Frames(31);
    EXPECT_EQ(both.getComponent<engine::MeshRenderer>()->color().a, 0.0f);
    EXPECT_EQ(both.getComponent<engine::UiImage>()->color.a, 0.0f);

    auto& none =
        Make<FadeAnimation>("none", [](FadeAnimation& a) { a._playMode = AnimationPlayMode::PlayByScript; });
    // The second attempt shows that a failed call leaves nothing behind that would make the next
    // one return quietly.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            none.Play();
            // Reached only if Play returns. An exception of another type would leave the try block
            // and fail the test as well.
            ADD_FAILURE() << "no error";
        } catch (const engine::InvalidOperationError& e) {
            EXPECT_STREQ(e.what(), "Can`t fade because there is no maskable or SpriteRenderer!");
        }
        EXPECT_FALSE(none.Tween().isActive()) << "the handle stays empty and the next call tries again";
    }
    // In the default mode the component plays by itself, so the error arises inside the frame. It
    // doesn't reach the test as an exception but is found in the log.
    Make<FadeAnimation>("on its first frame");
    Frames(1);
    EXPECT_TRUE(log.contains("Can`t fade because there is no maskable or SpriteRenderer!"));
}

TEST_F(ZAnimationTest, RangesDrawTheDurationOnceAndTheEndForEveryTween) {
    auto& a = Make<ScaleAnimation>("crowd", [](ScaleAnimation& s) {
        s._playMode = AnimationPlayMode::PlayByScript;
        s.isRandomnessSupported = true;
        s._duration = {0.2f, 0.8f};
        s._to = {2, 3};
        // 5 lies outside the range 0.2 to 0.8, so using it by mistake would fail the bounds below.
        s.duration = 5; // not used with ranges
    });
    // Read before Play, so the duration is drawn when the component is created and not when its
    // tween is built.
    const float d = a.CalculatedDuration();
    EXPECT_GE(d, 0.2f);
    EXPECT_LE(d, 0.8f);
    a.Play();
    EXPECT_FLOAT_EQ(a.Tween().duration(), d);
    // The longest possible draw, 0.8 s, is 48 frames, so 60 finish the tween whatever was drawn.
    Frames(60);
    const float firstEnd = a.transform().localScale().x;
    a.Restart(true);
    Frames(60);
    EXPECT_EQ(a.CalculatedDuration(), d) << "drawn once";
    EXPECT_NE(a.transform().localScale().x, firstEnd) << "a new end for the new tween";
    EXPECT_GE(a.transform().localScale().x, 2.0f);
    EXPECT_LE(a.transform().localScale().x, 3.0f);
}

TEST_F(ZAnimationTest, RestartTweenRestartsTheAnimationsOfThatIdOnTheTarget) {
    SceneObject& door = world.createObject("door");
    // Switched off while the components are added and set up, so that they don't become active
    // with the default play mode.
    door.setActive(false);
    auto& move = door.addComponent<MovementAnimation>();
    auto& scale = door.addComponent<ScaleAnimation>();
    move._playMode = scale._playMode = AnimationPlayMode::PlayByScript;
    move.to = 4;
    scale.to = 3;
    door.setActive(true);
    Zemra::Utilities::TweenSugar::RestartTween(door, "MovementAnimation");
    Frames(31);
    EXPECT_NEAR(door.transform().position().x, 4, 1e-4f);
    EXPECT_EQ(door.transform().localScale().x, 1.0f) << "another id";
    // Both components answer to this base name, whereas the class name above reached only the
    // move. The move returns to 0 at once and the scale plays for the first time.
    Zemra::Utilities::TweenSugar::RestartTween(door, "ZAnimation");
    EXPECT_EQ(door.transform().position().x, 0.0f) << "back to its start";
    Frames(31);
    EXPECT_NEAR(door.transform().localScale().x, 3, 1e-4f);
    EXPECT_TRUE(Errors().empty());
    // An object without animations gives a logged error instead of an exception. The check for no
    // errors just above ensures that the one counted next comes from this call.
    Zemra::Utilities::TweenSugar::RestartTween(world.createObject("plain"), "ZAnimation");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("\"plain\""), std::string::npos) << Errors()[0];
}
