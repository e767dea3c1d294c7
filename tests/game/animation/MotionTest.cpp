// Rotators, cycled movers and lifetimers.

#include "AnimationFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/ui/UiImage.h"
#include "game/animation/CycledMover.h"
#include "game/animation/FadeoutLifetimer.h"
#include "game/animation/Rotator.h"
#include "game/health/Health.h"

using namespace Zemra;
using Common::Axis;
using Common::Rotator;
using Common::UpdateType;

namespace {

struct MotionTest : AnimationFixture {
    /// Degrees turned about the axis since the start, from the local rotation (for turns below 180).
    static float Turned(const engine::Transform& t, Axis axis) {
        // A turn by an angle about a unit axis is stored as the axis times the sine of half the
        // angle, with the cosine in w. So atan2 gives half the angle, and the sign of the axis
        // component gives the direction. For -30 degrees about Z, z is -0.259 and w is 0.966: 15
        // degrees doubled is 30, returned as -30.
        const glm::quat q = t.localRotation();
        const float angle = glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(q.x, q.y, q.z)), q.w));
        const float along = axis == Axis::X ? q.x : axis == Axis::Y ? q.y : q.z;
        return along < 0 ? -angle : angle;
    }
};

/// A value expected at a frame (the clock reads frame / 60 s).
struct ValueAt {
    // The mover test takes this as the world's own frame count, the fadeout test as frames since
    // the object was created.
    long frame;
    float value;
};

} // namespace

TEST_F(MotionTest, ARotatorTurnsAtItsSpeedInTheTickItNames) {
    engine::PhysicsSystem physics{engine::physics::LayerSettings()};
    world.addSystem(&physics);
    struct Case {
        const char* name;
        std::function<void(Rotator&)> configure;
        Axis axis;
        // 30 frames are half a second, so this is half the speed times any factor: 90 gives 45,
        // -60 gives -30, and 90 with a factor of 2 gives 90.
        float degreesAfterHalfASecond;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"the default speed of 0 does not turn", [](Rotator&) {}, Axis::Z, 0},
        {"90 per second about Y in the frame tick", [](Rotator& r) { r.speed = 90, r._axis = Axis::Y; },
         Axis::Y, 45},
        {"in the late tick",
         [](Rotator& r) { r.speed = 90, r._axis = Axis::X, r._updateType = UpdateType::LateTick; }, Axis::X,
         45},
        {"in the physics tick, by the step's share",
         [](Rotator& r) { r.speed = -60, r._updateType = UpdateType::PhysicsTick; }, Axis::Z, -30},
        {"the speed factor multiplies", [](Rotator& r) { r.speed = 90, r.speedFactor = 2; }, Axis::Z, 90},
        {"a range draws its speed",
         [](Rotator& r) {
             // Both ends of the range are 30, so the draw is certain and half a second gives 15
             // degrees. The speed of 500 is a decoy: if it were used, the turn would be 250.
             r.isRandom = true, r._speed = {30, 30}, r.speed = 500;
         },
         Axis::Z, 15},
        {"through a rigid body",
         [](Rotator& r) {
             r.speed = 90, r._useRigidbody = true;
             // The body is added while the parent is still inactive, so it is already there when
             // the rotator's creation hooks run.
             r.gameObject().addComponent<engine::Rigidbody>().isKinematic = true;
         },
         Axis::Z, 45},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& parent = world.createObject("parent");
        parent.transform().setEulerAngles({0, 0, 90}); // turning about its own axes, not the world's
        // Make builds only objects without a parent, so its order is repeated by hand here: switch
        // off, add, configure, switch on. An inactive parent holds back the child's hooks until
        // the rotator has its settings.
        parent.setActive(false);
        auto& r = world.createObject(c.name, &parent.transform()).addComponent<Rotator>();
        c.configure(r);
        parent.setActive(true);
        // The clock runs on from case to case, so the half second is measured from here and not
        // from frame 0.
        const long from = world.clock().frameCount;
        ToFrame(from + 30);
        // At 90 degrees per second one frame is worth 1.5 degrees, so a tolerance of 0.5 still
        // catches a frame too many or too few.
        EXPECT_NEAR(Turned(r.transform(), c.axis), c.degreesAfterHalfASecond, 0.5f);
        world.destroy(parent);
    }
    EXPECT_TRUE(Errors().empty());
    // The physics system is a local variable while the world belongs to the fixture and outlives
    // it, so it must be taken out before the function returns. The checks above are non-fatal,
    // which lets control reach this line even when a case fails.
    world.removeSystem(&physics);
}

TEST_F(MotionTest, ARotatorWithARandomSignTurnsEitherWayAndNeedsNoBodyToTurn) {
    int clockwise = 0, counter = 0;
    for (int i = 0; i < 40; ++i) {
        auto& r = Make<Rotator>("fan", [](Rotator& x) { x.speed = 10, x._randomizeSign = true; });
        (r.CalculatedSpeed() > 0 ? counter : clockwise)++;
        // No frame has run yet, so the speed is settled by the time Make returns. The exact
        // comparison shows that the draw changes the sign alone and not the size.
        EXPECT_EQ(std::abs(r.CalculatedSpeed()), 10.0f);
    }
    // The bound is loose on purpose: 40 even draws would give about 20 each way, so more than 5
    // shows that both signs occur without fixing the sequence.
    EXPECT_GT(clockwise, 5);
    EXPECT_GT(counter, 5);

    auto& bodiless = Make<Rotator>("bodiless", [](Rotator& x) { x.speed = 60, x._useRigidbody = true; });
    Frames(30);
    EXPECT_NEAR(Turned(bodiless.transform(), Axis::Z), 30, 0.5f) << "it turns its transform instead";
    // One error after 30 frames means that the missing body is reported once and not on every
    // tick.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("\"bodiless\""), std::string::npos) << Errors()[0];
}

TEST_F(MotionTest, ACycledMoverRisesRestsSinksAndRestsForEver) {
    engine::SceneObject& lift = world.createObject("lift");
    auto& mover = Make<CycledMover>("mover", [&](CycledMover& m) {
        m._preDelay = 2;
        // The second counts from the start of one move to the start of the next, so it includes
        // the half second of movement. The lift rises from frame 120 to 150, stays up until 180,
        // sinks until 210 and rises again at 240.
        m._restTime = 1;
        m._appearTime = 0.5f;
        m._amplitude = 1;
        m._ease = engine::Ease::Linear;
        // The mover sits on an object of its own and moves this other transform, which is why the
        // samples read the lift.
        m._target = &lift.transform();
    });
    // Its first frame starts at 1/60 s: up from 2 s on, down from 3 s, up again from 4 s.
    const ValueAt samples[] = {{60, 0},     {120, 0}, {135, 0.5f}, {150, 1},    {175, 1},
                               {195, 0.5f}, {210, 0}, {235, 0},    {255, 0.5f}, {270, 1}};
    for (const ValueAt& at : samples) {
        ToFrame(at.frame);
        EXPECT_NEAR(lift.transform().localPosition().y, at.value, 1e-3f) << "frame " << at.frame;
    }
    ToFrame(300);
    // Frame 300 is 5 s, when the lift has rested at the top and is due to sink. Had the cycle gone
    // on, frame 500 would fall 20 frames into the rise that starts at 480, at about 0.67, so
    // reading 0 there shows that it really stopped.
    mover.setEnabled(false);
    ToFrame(500);
    EXPECT_NEAR(lift.transform().localPosition().y, 0, 1e-3f) << "it stops at the lower position";
}

TEST_F(MotionTest, ALifetimerEndsItsObjectALifetimeAfterEachEnable) {
    struct Case {
        const char* name;
        glm::vec2 lifetime;
        bool enableTwice;
        long aliveAt, goneBy; // frames; goneBy 0: never
    };
    // clang-format off
    const Case cases[] = {
        {"the default second", {1, 1}, false, 59, 61},
        {"a lifetime of (0, 0) lives on", {0, 0}, false, 600, 0},
        {"enabled twice: the earlier kill wins", {1, 1}, true, 59, 61},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long start = world.clock().frameCount;
        auto& timer =
            Make<Common::Lifetimer>("spark", [&](Common::Lifetimer& l) { l.lifetime = c.lifetime; });
        // The reference turns false once the object is destroyed. The component reference must not
        // be used after that, so life and death are read from this one.
        engine::Ref<engine::SceneObject> spark(timer.gameObject());
        if (c.enableTwice) {
            ToFrame(start + 30);
            // Enabling again at frame 30 would put a second end at frame 90. The object must still
            // be gone by frame 61, so disabling does not call off the first end, due at frame 60.
            timer.setEnabled(false);
            timer.setEnabled(true);
        }
        ToFrame(start + c.aliveAt);
        EXPECT_TRUE(spark);
        if (c.goneBy) {
            ToFrame(start + c.goneBy);
            EXPECT_FALSE(spark);
        } else {
            // This object never ends by itself, so it is removed by hand to keep it out of the
            // next case.
            world.destroy(*spark);
        }
    }
}

TEST_F(MotionTest, ALifetimerWithAHealthKillsItThroughTheHealth) {
    bool died = false;
    auto& timer = Make<Common::Lifetimer>("crate", [&](Common::Lifetimer& l) {
        l.lifetime = {0.5f, 0.5f};
        // The health is added during configuration, so it is on the object before the lifetimer's
        // hooks run.
        auto& h = l.gameObject().addComponent<Gameplay::Health>();
        h._maxPoints = 4;
        h.Died.subscribe([&] { died = true; });
    });
    engine::Ref<engine::SceneObject> crate(timer.gameObject());
    Frames(32);
    // The object would be gone after a plain destroy as well; this flag is what shows that the end
    // went through the health. 32 frames are just past the lifetime of 0.5 s.
    EXPECT_TRUE(died);
    EXPECT_FALSE(crate);
}

TEST_F(MotionTest, AFadeoutLifetimerFadesOverTheLastPartOfItsLifetime) {
    struct Case {
        const char* name;
        glm::vec2 lifetime;
        // The moment at which the fade begins, counted from creation, not its length: 0.5 with a
        // lifetime of 2 leaves 1.5 s for fading.
        float startFadeout;
        bool withHealth; // its kill then counts real time
        float timeScale;
        std::vector<ValueAt> alpha; // frames from its creation, alpha; -1: the object is gone
    };
    // clang-format off
    const std::vector<Case> cases = {
        // OutQuad, the tween facility's own curve: at half time three quarters of the way.
        {"opaque, then a fade of 1.5 s", {2, 2}, 0.5f, false, 1, {{30, 1}, {75, 0.25f}, {119, 0}, {120, -1}}},
        {"a fade time past the lifetime: gone before it fades", {1, 1}, 1.5f, false, 1, {{59, 1}, {61, -1}}},
        {"no time left to fade: transparent at once", {1, 1}, 1.5f, true, 2, {{44, 1}, {47, 0}, {61, -1}}},
        {"a lifetime of (0, 0) neither fades nor ends", {0, 0}, 0.5f, false, 1, {{40, 1}, {300, 1}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At a scale of 2 the fade's start at 1.5 s comes after 0.75 s of real time, at frame 45,
        // while the kill through the health still waits for a full real second, at frame 60. That
        // order is what lets the third case see a transparent object that is still alive.
        engine::Time::setTimeScale(c.timeScale);
        const long start = world.clock().frameCount;
        auto& timer = Make<Common::FadeoutLifetimer>("label", [&](Common::FadeoutLifetimer& f) {
            f.gameObject().addComponent<engine::UiImage>();
            if (c.withHealth) f.gameObject().addComponent<Gameplay::Health>()._maxPoints = 1;
            f.lifetime = c.lifetime;
            f.startFadeoutTime = c.startFadeout;
        });
        engine::Ref<engine::SceneObject> label(timer.gameObject());
        engine::UiImage* image = timer.getComponent<engine::UiImage>();
        for (const ValueAt& at : c.alpha) {
            ToFrame(start + at.frame);
            if (at.value < 0) {
                EXPECT_FALSE(label) << "frame " << at.frame;
            } else {
                // The image pointer was taken at the start and dies with its object. The fatal
                // check returns before the next line can read through it.
                ASSERT_TRUE(label) << "frame " << at.frame;
                EXPECT_NEAR(image->color.a, at.value, 2e-3f) << "frame " << at.frame;
            }
        }
        if (label) world.destroy(*label);
        Frames(1);
    }
    EXPECT_TRUE(Errors().empty());
}
