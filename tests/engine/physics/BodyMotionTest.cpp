// Bodies in motion: gravity and landing, switching between dynamic and kinematic, kinematic sweeps, and
// forces against impulses.

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace engine::physics {
namespace {

using test::at;

// Fifty steps make a second, so 10 steps are 0.2 s. Many expected values below are derived from
// this length, such as a velocity of distance / kStep.
constexpr float kStep = 0.02f;

// Compares axis by axis with an absolute tolerance. The checks do not abort, so one call can
// report all three axes; the caller's SCOPED_TRACE tells which row failed.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One body goes through its whole life in order, each part starting from the state the last one
// left: free fall, landing, held as kinematic, swept, and let go again. The ground's top is at y =
// 0.5 and the box has half size 0.5, so it comes to rest with its centre at y = 1.
TEST(BodyMotion, DynamicBoxLandsAndSwitchingToKinematicMakesItFollowPoses) {
    PhysicsWorld world;
    const ColliderId ground = world.createCollider(test::boxAt(at(0.0f), 0.5f));
    const BodyId box = test::makeBody(world, BodyKind::Dynamic, at(0.0f, 3.0f), 2.0f);
    // A collider with a body takes its pose relative to that body, so the default pose centres the
    // box on it.
    const ColliderId boxCollider = world.createCollider(test::boxAt(Pose{}, 0.5f, box));

    // It falls freely first: after 0.2 s, v = g t (Bullet integrates velocity before position).
    for (int i = 0; i < 10; ++i)
        world.step(kStep);
    EXPECT_NEAR(world.linearVelocity(box).y, -9.81f * 0.2f, 1e-3f);

    bool landed = false;
    // Two seconds are ample: the 2 m drop from y = 3 to y = 1 takes about 0.64 s and ends at about
    // 6.3 m/s, which is why the arrival speed below may be asked to exceed 5.
    for (int i = 0; i < 100; ++i) {
        for (const auto& event : world.step(kStep)) {
            if (event.kind != ContactKind::CollisionEnter) continue;
            landed = true;
            ASSERT_GT(event.pointCount, 0);
            // The sign turns normal and relative velocity into the box's point of view, so the
            // checks hold whichever of the two colliders the event names first. With the box as b,
            // a normal of -1 along y becomes +1, pointing up at it.
            const float towardsBox = event.a == boxCollider ? 1.0f : -1.0f; // normals point from b to a
            // The order within the pair is left open here; only its two members count.
            EXPECT_EQ(std::minmax(event.a, event.b), std::minmax(ground, boxCollider));
            for (const auto& point : event.contacts()) {
                EXPECT_GT(point.normal.y * towardsBox, 0.99f);
                EXPECT_GT(point.impulse, 0.0f);
                EXPECT_NEAR(point.point.y, 0.5f, 0.05f);
            }
            EXPECT_LT(event.relativeVelocity.y * towardsBox, -5.0f); // it arrived falling
        }
    }
    ASSERT_TRUE(landed);
    EXPECT_NEAR(world.pose(box).position.y, 1.0f, 0.02f);
    EXPECT_NEAR(glm::length(world.linearVelocity(box)), 0.0f, 0.05f);

    // Becoming kinematic has to drop what velocity is left at once, before any step runs.
    world.setKinematic(box, true);
    EXPECT_EQ(world.kind(box), BodyKind::Kinematic);
    EXPECT_EQ(world.linearVelocity(box), glm::vec3(0.0f));
    world.setPose(box, at(0.0f, 5.0f)); // lifted clear of the ground: gravity must not pull it back
    for (int i = 0; i < 20; ++i)
        world.step(kStep);
    EXPECT_FLOAT_EQ(world.pose(box).position.y, 5.0f);
    // The lift to y = 5 was finished in the first of the 20 steps. In the later ones the body
    // stood still, so no velocity of that motion may remain.
    EXPECT_EQ(world.linearVelocity(box), glm::vec3(0.0f));

    // One step to a new pose: it gets there by the end of the step, with the velocity of that motion.
    world.setPose(box, at(3.0f, 5.0f));
    world.step(kStep);
    expectNear(world.pose(box).position, glm::vec3(3.0f, 5.0f, 0.0f), 1e-5f);
    // 3 m in one step of 0.02 s is 150 m/s; the tolerance is wider than for the position because
    // the division by the step magnifies rounding.
    expectNear(world.linearVelocity(box), glm::vec3(3.0f / kStep, 0.0f, 0.0f), 1e-2f);
    world.setKinematic(box, false); // a dynamic body carries on with the kinematic motion's velocity
    expectNear(world.linearVelocity(box), glm::vec3(3.0f / kStep, 0.0f, 0.0f), 1e-2f);
    // Back to kinematic without a step in between: the 150 m/s are gone, and the step that follows
    // must leave the body where it was.
    world.setKinematic(box, true);
    EXPECT_EQ(world.linearVelocity(box), glm::vec3(0.0f));
    world.step(kStep);
    expectNear(world.pose(box).position, glm::vec3(3.0f, 5.0f, 0.0f), 1e-5f);

    world.setKinematic(box, false);
    for (int i = 0; i < 10; ++i)
        world.step(kStep);
    // From rest, 0.2 s of fall is 0.5 * 9.81 * 0.2^2 = 0.196 m. The factor 0.9 asks for 0.177 m of
    // it, so the check does not hang on how the steps add up.
    EXPECT_LT(world.pose(box).position.y, 5.0f - 0.5f * 9.81f * 0.2f * 0.2f * 0.9f);
}

// A kinematic body that can touch nothing stays out of Bullet's world and keeps the poses it is given until
// something reads it; thrown (switched to dynamic) it must leave exactly as a twin that Bullet moved all
// along, whatever the pattern of moves: every step, a skipped step, two poses in one step, a read between.
TEST(BodyMotion, AKinematicBodyOutOfTheWorldLeavesLikeOneBulletMoved) {
    constexpr int kAlone = 1; // collides with no layer
    constexpr int kSeen = 2;  // collides with itself, where a far wall stands
    LayerSettings layers;
    // After this loop kAlone meets no layer and kSeen meets itself alone. The twins therefore
    // cannot touch each other either, although they travel the same path at the same time.
    for (int layer = 0; layer < LayerSettings::kLayerCount; ++layer) {
        layers.setCollides(kAlone, layer, false);
        layers.setCollides(kSeen, layer, layer == kSeen);
    }
    PhysicsWorld world(layers);
    // The wall stands 100 m off and is never reached. It is there so that the layer kSeen holds
    // something to meet, which keeps the second twin in Bullet's world.
    ColliderDesc wall = test::boxAt(at(0.0f, 0.0f, 100.0f), 0.5f);
    wall.layer = kSeen;
    world.createCollider(wall);
    BodyId twins[2];
    for (int i = 0; i < 2; ++i) {
        twins[i] = test::makeBody(world, BodyKind::Kinematic, at(0.0f));
        // The limb sits 0.3 above the body's origin, so the turning poses swing it around rather
        // than spin it in place.
        ColliderDesc limb = test::boxAt(at(0.0f, 0.3f), 0.1f, twins[i]);
        // The layer is the one difference between the twins; whatever else differs at the end
        // comes from how the body was moved.
        limb.layer = i == 0 ? kAlone : kSeen;
        world.createCollider(limb);
    }
    // The path bends (y grows with t squared) and turns, so the velocity changes from step to step
    // and a twin working from an outdated pose would show it. A second call in a step lies half a
    // step further: step 2, call 1 gives t = 2.5.
    const auto poseAt = [](int step, int call) {
        const float t = static_cast<float>(step) + 0.5f * static_cast<float>(call);
        return Pose{{0.07f * t, 0.01f * t * t, -0.03f * t},
                    glm::normalize(glm::quat(1.0f, 0.02f * t, 0.05f * t, -0.01f * t))};
    };
    struct Row {
        const char* name;
        std::vector<int> callsPerStep; ///< setPose calls before each step
        bool readBetween;
    };
    const std::vector<Row> rows = {
        {"every step", {1, 1, 1, 1, 1, 1}, false},
        {"a step skipped", {1, 1, 1, 0, 1, 1}, false},
        {"the last step skipped", {1, 1, 1, 1, 1, 0}, false},
        {"two poses in a step", {1, 2, 1, 1, 2, 1}, false},
        {"pose read between", {1, 1, 1, 1, 1, 1}, true},
        {"thrown before the step of its last pose", {1, 1, 1, 1, 1, -1}, false},
    };
    // Counts on across the rows, so each row carries on along the path instead of jumping back to
    // its start.
    int step = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // From the second row on, this takes back the throw that ended the row before.
        for (const BodyId body : twins)
            world.setKinematic(body, true);
        for (const int calls : row.callsPerStep) {
            ++step;
            // abs() lets -1 stand for one setPose call like 1; the sign matters below, where it
            // leaves out the step. A 0 is a step without a new pose.
            for (int call = 0; call < std::abs(calls); ++call)
                for (const BodyId body : twins)
                    world.setPose(body, poseAt(step, call));
            if (row.readBetween) {
                // Reading a pose makes the twin outside Bullet's world settle the poses it has
                // kept, and doing so before the step must not change the velocity it leaves with.
                EXPECT_EQ(world.pose(twins[0]), world.pose(twins[1]));
            }
            if (calls >= 0) world.step(kStep);
        }
        for (const BodyId body : twins)
            world.setKinematic(body, false);
        // Exact equality on purpose: the twins must agree to the last bit, since a tolerance could
        // hide a velocity worked out in another way.
        EXPECT_EQ(world.linearVelocity(twins[0]), world.linearVelocity(twins[1]));
        EXPECT_EQ(world.angularVelocity(twins[0]), world.angularVelocity(twins[1]));
        world.step(kStep);
        EXPECT_EQ(world.pose(twins[0]), world.pose(twins[1]));
        // Without this, two bodies that both stood still would satisfy the comparisons above.
        EXPECT_NE(world.linearVelocity(twins[0]), glm::vec3(0.0f));
    }
}

// The scenes build on each other: the box goes to sleep, is disturbed in some way, and has to
// sleep again before the next one. A settled box is thus the starting point each time, and a
// change to one scene moves the start of those after it.
TEST(BodyMotion, RestingBodiesSleepWithTheirContactsAndWakeWhenDisturbed) {
    PhysicsWorld world;
    ColliderDesc floor = test::boxAt(at(0.0f), 0.5f);
    floor.shape = BoxShape{{5.0f, 0.5f, 5.0f}};
    const ColliderId ground = world.createCollider(floor);
    const BodyId box = test::makeBody(world, BodyKind::Dynamic, at(0.0f, 1.2f));
    const ColliderId boxCollider = world.createCollider(test::boxAt(Pose{}, 0.5f, box));
    // Steps until the box sleeps, for 6 s at most, and does nothing when it is asleep already.
    // ASSERT_TRUE returns from the function around it, so this lambda has to return void.
    const auto settle = [&] {
        for (int i = 0; i < 300 && !world.isSleeping(box); ++i)
            world.step(kStep);
        ASSERT_TRUE(world.isSleeping(box));
    };
    // Looks for a stay between box and ground in either order, so it does not depend on which
    // collider the event names first.
    const auto touching = [&](const std::vector<ContactEvent>& events) {
        return std::any_of(events.begin(), events.end(), [&](const ContactEvent& e) {
            return e.kind == ContactKind::CollisionStay &&
                   std::minmax(e.a, e.b) == std::minmax(ground, boxCollider);
        });
    };
    settle();
    const Pose rest = world.pose(box);
    // Asleep, the body keeps its contact without a word: no stay (nothing moved) and no exit.
    for (int i = 0; i < 5; ++i) {
        const auto events = world.step(kStep);
        EXPECT_TRUE(events.empty()) << test::kindsOf(events);
    }
    // Not merely near: a sleeping body is not moved at all.
    EXPECT_EQ(world.pose(box), rest);
    // Woken, it reports the same contact again: stays, and no second enter.
    world.addImpulse(box, {0.0f, 0.0f, 0.2f});
    const auto woken = world.step(kStep);
    EXPECT_TRUE(touching(woken)) << "a sleeping body's contact stays";
    // A single stay is the whole report. An enter here would mean that the contact had been
    // forgotten during the sleep.
    EXPECT_EQ(test::kindsOf(woken), "CollisionStay");

    // clang-format off
    const std::vector<std::pair<const char*, std::function<void()>>> disturbances = {
        {"velocity",     [&] { world.setLinearVelocity(box, {0.0f, 0.0f, 0.5f}); }},
        {"impulse",      [&] { world.addImpulse(box, {0.0f, 0.0f, 0.5f}); }},
        {"force",        [&] { world.addForce(box, {0.0f, 0.0f, 25.0f}); }},
        {"teleport",     [&] { world.teleport(box, at(0.0f, 1.5f)); }},
        {"ground moved", [&] { world.setColliderPose(ground, at(0.0f, -0.3f)); }},
    };
    // clang-format on
    for (const auto& [name, disturb] : disturbances) {
        SCOPED_TRACE(name);
        // The disturbance of the row before has left the box moving, so it is put to sleep again
        // first. The last row lowers the ground by 0.3, and the ground stays there for the scenes
        // after the loop.
        settle();
        const Pose before = world.pose(box);
        disturb();
        world.step(kStep);
        EXPECT_FALSE(world.isSleeping(box));
        // The first step shows that the box is awake, the second gives it time to have visibly
        // moved.
        world.step(kStep);
        EXPECT_NE(world.pose(box), before) << "it moves again";
    }

    // A moving body that runs into a sleeping one wakes it and pushes it.
    settle();
    const BodyId pusher = test::makeBody(world, BodyKind::Kinematic, at(-3.0f, 1.0f));
    world.createCollider(test::boxAt(Pose{}, 0.5f, pusher));
    // The pusher is made 3 m away. Should making it have woken the box, this waits until it sleeps
    // again, so that the run-in below meets a sleeping body.
    settle();
    const float x = world.pose(box).position.x;
    // Eighty steps of 0.05 m carry the pusher from x = -3 to x = 1 at 2.5 m/s. Its front face ends
    // at x = 1.5, past where the box was lying, so the box must have been shoved along by much
    // more than 0.3.
    for (int i = 0; i < 80; ++i) {
        world.setPose(pusher, at(-3.0f + 0.05f * static_cast<float>(i + 1), 1.0f));
        world.step(kStep);
    }
    EXPECT_GT(world.pose(box).position.x, x + 0.3f);

    // Without the ground it falls.
    settle();
    world.removeCollider(ground);
    for (int i = 0; i < 10; ++i)
        world.step(kStep);
    EXPECT_LT(world.pose(box).position.y, rest.position.y - 0.1f);
}

// How long a body that is put down at rest takes to fall asleep, and whether a slow drift counts as rest,
// by its sleep rule.
struct SleepRow {
    const char* name;
    float speed;   ///< setSleepRule's speed (0: the default rule)
    float seconds; ///< setSleepRule's time
    float drift;   ///< m/s the body is kept sliding at (no gravity, no ground)
    // The bounds are the rest time divided by kStep: 2 s / 0.02 s = 100 steps and 0.5 s gives 25.
    // The upper bound allows four steps more.
    int earliest;  ///< it sleeps after at least this many steps
    int latest;    ///< and at most this many (-1: never within 300)
};

// clang-format off
const SleepRow kSleepRows[] = {
    {"default: 2 s of rest",              0.0f, 0.0f, 0.0f, 100, 104},
    {"half a second of rest",             0.8f, 0.5f, 0.0f, 25, 29},
    {"drifting at 1 m/s is no rest",      0.0f, 0.0f, 1.0f, -1, -1},
    {"a faster limit takes the drift",    1.5f, 0.5f, 1.0f, 25, 29},
};
// clang-format on

TEST(BodyMotion, ABodySleepsAfterTheRestItsRuleAsks) {
    // A new world for each row, so that no rest time is carried over.
    for (const auto& row : kSleepRows) {
        SCOPED_TRACE(row.name);
        PhysicsWorld world;
        // Without gravity the body needs no ground to be at rest, and no contact disturbs the
        // drift.
        world.setGravity(glm::vec3(0.0f));
        const BodyId box = test::makeBody(world, BodyKind::Dynamic, at(0.0f));
        world.createCollider(test::boxAt(Pose{}, 0.5f, box));
        // A speed of 0 in the table means the default rule and must not be passed on, because
        // setSleepRule throws on it, as checked at the end of this test.
        if (row.speed > 0.0f) world.setSleepRule(box, row.speed, row.seconds);
        world.setLinearVelocity(box, {row.drift, 0.0f, 0.0f}); // undamped: it keeps drifting
        int steps = 0;
        while (steps < 300 && !world.isSleeping(box)) {
            world.step(kStep);
            ++steps;
        }
        // A negative bound marks a row that must still be awake when the 300 steps, 6 s, are used
        // up.
        if (row.latest < 0) {
            EXPECT_FALSE(world.isSleeping(box));
        } else {
            EXPECT_GE(steps, row.earliest);
            EXPECT_LE(steps, row.latest);
        }
    }
    PhysicsWorld world;
    const BodyId box = test::makeBody(world, BodyKind::Dynamic, at(0.0f));
    // The speed has to be above zero and the time must not be negative; either mistake throws.
    EXPECT_THROW(world.setSleepRule(box, 0.0f, 1.0f), PhysicsError);
    EXPECT_THROW(world.setSleepRule(box, 1.0f, -1.0f), PhysicsError);
}

TEST(BodyMotion, KinematicSweepPushesDynamicBodyButTeleportDoesNot) {
    for (const bool sweep : {true, false}) {
        SCOPED_TRACE(sweep ? "sweep" : "teleport");
        PhysicsWorld world;
        world.setGravity(glm::vec3(0.0f));
        const BodyId ball = test::makeBody(world, BodyKind::Dynamic, at(0.0f));
        world.createCollider(test::sphereAt(Pose{}, 0.5f, ball));
        // The pusher's front face starts at x = -0.7 and the ball's surface is at x = -0.5, a gap
        // of 0.2. At 0.1 per step the face is at -0.4 after the third step, inside the place where
        // the ball was.
        const BodyId pusher = test::makeBody(world, BodyKind::Kinematic, at(-1.2f));
        world.createCollider(test::boxAt(Pose{}, 0.5f, pusher));

        if (sweep) {
            for (int i = 1; i <= 10; ++i) { // 5 m/s along +x, reaching the ball on the third step
                world.setPose(pusher, at(-1.2f + 0.1f * i));
                world.step(kStep);
            }
            // The sweep hands the ball most of its 5 m/s; the limit of 4 leaves room for how the
            // contact is resolved.
            EXPECT_GT(world.linearVelocity(ball).x, 4.0f);
            EXPECT_GT(world.pose(ball).position.x, 0.3f);
        } else {
            // Given through setPose, this jump of 1.8 m would count as motion at 90 m/s for one
            // step. A teleport must leave no velocity on the pusher and none on the ball.
            world.teleport(pusher, at(-3.0f));
            world.step(kStep);
            EXPECT_EQ(world.linearVelocity(pusher), glm::vec3(0.0f));
            EXPECT_EQ(world.linearVelocity(ball), glm::vec3(0.0f));
        }
    }
}

// One way of pushing a resting body of mass 4, with the velocities it must have right after the
// call and after a step. The test checks the second pair again after another step, so it also has
// to be the lasting result.
struct PushRow {
    const char* name;
    std::function<void(PhysicsWorld&, BodyId)> push;
    glm::vec3 linearAtOnce;    ///< velocity right after the call
    glm::vec3 linearAfterStep; ///< velocity after one step
    glm::vec3 angularAtOnce;
    glm::vec3 angularAfterStep;
};

// An impulse shows in the velocity before any step and stays the same; a force shows nothing until
// the step that applies it. Each row gets its own world and a body at rest, so the velocity read
// is that of the push alone.
TEST(BodyMotion, ImpulsesChangeVelocityAtOnceForcesOverTheNextStep) {
    constexpr float kMass = 4.0f;
    // With these numbers the inertia is 0.4 * 4 * 0.25 = 0.4. A sphere has the same inertia about
    // each axis, so the rows may turn it about y or z with one value.
    constexpr float kInertia = 0.4f * kMass * 0.5f * 0.5f; // solid sphere of radius 0.5
    const glm::vec3 zero(0.0f);
    // clang-format off
    const PushRow rows[] = {
        {"impulse: J / m at once",
         [](PhysicsWorld& w, BodyId b) {
             // Divided by the mass of 4, the impulse gives 2 / 4 = 0.5 along x and -4 / 4 = -1
             // along z.
             w.addImpulse(b, {2.0f, 0.0f, -4.0f});
         },
         {0.5f, 0.0f, -1.0f},
         {0.5f, 0.0f, -1.0f},
         zero,
         zero},
        {"force: F dt / m over one step",
         [](PhysicsWorld& w, BodyId b) {
             // Over one step this gives 8 * 0.02 / 4 = 0.04 m/s.
             w.addForce(b, {8.0f, 0.0f, 0.0f});
         },
         zero,
         {8.0f * kStep / kMass, 0.0f, 0.0f},
         zero,
         zero},
        {"forces add up until the step",
         [](PhysicsWorld& w, BodyId b) {
             w.addForce(b, {8.0f, 0.0f, 0.0f});
             // On another axis than the first force, so that a force replacing the earlier one
             // would show: both x = 0.04 and z = 0.02 must appear.
             w.addForce(b, {0.0f, 0.0f, 4.0f});
         },
         zero,
         {8.0f * kStep / kMass, 0.0f, 4.0f * kStep / kMass},
         zero,
         zero},
        {"angular impulse: J / I at once",
         [](PhysicsWorld& w, BodyId b) {
             // 0.2 / 0.4 = 0.5 rad/s, there before any step.
             w.addImpulseTorque(b, {0.0f, 0.2f, 0.0f});
         },
         zero,
         zero,
         {0.0f, 0.2f / kInertia, 0.0f},
         {0.0f, 0.2f / kInertia, 0.0f}},
        {"torque: T dt / I over one step",
         [](PhysicsWorld& w, BodyId b) {
             // 0.4 * 0.02 / 0.4 = 0.02 rad/s, after the step.
             w.addTorque(b, {0.0f, 0.0f, 0.4f});
         },
         zero,
         zero,
         zero,
         {0.0f, 0.0f, 0.4f * kStep / kInertia}},
        {"kinematic bodies ignore pushes",
         [](PhysicsWorld& w, BodyId b) {
             // The switch comes first, so the pushes meet a body that is already kinematic.
             w.setKinematic(b, true);
             w.addImpulse(b, {2.0f, 0.0f, 0.0f});
             w.addForce(b, {8.0f, 0.0f, 0.0f});
             w.addImpulseTorque(b, {0.0f, 0.2f, 0.0f});
         },
         zero, zero, zero, zero},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PhysicsWorld world;
        BodyDesc desc;
        desc.mass = kMass;
        // Gravity would add its own velocity in each step and spoil the comparison.
        desc.useGravity = false;
        const BodyId body = world.createBody(desc);
        // The sphere is what gives the body the inertia that the angular rows count on.
        world.createCollider(test::sphereAt(Pose{}, 0.5f, body));

        row.push(world, body);
        expectNear(world.linearVelocity(body), row.linearAtOnce, 1e-5f);
        expectNear(world.angularVelocity(body), row.angularAtOnce, 1e-5f);
        world.step(kStep);
        expectNear(world.linearVelocity(body), row.linearAfterStep, 1e-5f);
        expectNear(world.angularVelocity(body), row.angularAfterStep, 1e-5f);
        world.step(kStep); // a force lasts one step only
        expectNear(world.linearVelocity(body), row.linearAfterStep, 1e-5f);
        expectNear(world.angularVelocity(body), row.angularAfterStep, 1e-5f);
    }
}

// Gravity points along z here, so a value fixed somewhere to -y would be found out. No colliders
// are made, so nothing but gravity acts on the two bodies.
TEST(BodyMotion, GravityFollowsTheWorldSettingAndTheBodyFlag) {
    PhysicsWorld world;
    world.setGravity({0.0f, 0.0f, -2.0f});
    const BodyId falling = test::makeBody(world, BodyKind::Dynamic, at(0.0f));
    BodyDesc floating;
    floating.useGravity = false;
    floating.pose = at(5.0f);
    const BodyId floater = world.createBody(floating);
    world.step(kStep);
    expectNear(world.linearVelocity(falling), {0.0f, 0.0f, -2.0f * kStep}, 1e-6f);
    EXPECT_EQ(world.linearVelocity(floater), glm::vec3(0.0f));

    // The flag counts from the next step on and not backwards: after two steps the first body has
    // -4 * 0.02 = -0.08 m/s, the floater -0.04 from the one step it took part in.
    world.setUseGravity(floater, true);
    world.setMass(falling, 10.0f); // acceleration does not depend on mass
    world.step(kStep);
    expectNear(world.linearVelocity(falling), {0.0f, 0.0f, -4.0f * kStep}, 1e-6f);
    expectNear(world.linearVelocity(floater), {0.0f, 0.0f, -2.0f * kStep}, 1e-6f);
}

} // namespace
} // namespace engine::physics

namespace engine::physics {

// A resting box is put to sleep, one change is made, and two steps later the box must be awake
// only if the change was next to it. Closeness is enough: the block made beside it has its face at
// x = 0.55, 0.05 away from the box, and still has to wake it.
TEST(BodyMotion, AChangeWakesTheSleepersAroundItAndNoOthers) {
    // clang-format off
    struct Case {
        const char* name;
        // far is a small block 20 m away along +x, near the floor that carries the box, and mover
        // a kinematic body 20 m away along -x. A change uses the ones it needs.
        std::function<void(PhysicsWorld&, ColliderId far, ColliderId near, BodyId mover)> change;
        bool wakes;
    };
    const std::vector<Case> cases = {
        {"a collider made far away",     [](PhysicsWorld& w, ColliderId, ColliderId, BodyId) { w.createCollider(test::boxAt(at(20.0f, 1.0f), 0.5f)); }, false},
        {"a far collider removed",       [](PhysicsWorld& w, ColliderId far, ColliderId, BodyId) { w.removeCollider(far); }, false},
        {"a far collider moved",         [](PhysicsWorld& w, ColliderId far, ColliderId, BodyId) { w.setColliderPose(far, at(25.0f, 1.0f)); }, false},
        {"a far collider disabled",      [](PhysicsWorld& w, ColliderId far, ColliderId, BodyId) { w.setEnabled(far, false); }, false},
        {"a far kinematic body jumps",   [](PhysicsWorld& w, ColliderId, ColliderId, BodyId mover) { w.teleport(mover, at(-25.0f, 1.0f)); }, false},
        {"a collider made beside it",    [](PhysicsWorld& w, ColliderId, ColliderId, BodyId) { w.createCollider(test::boxAt(at(1.0f, 1.2f), 0.45f)); }, true},
        {"the ground under it removed",  [](PhysicsWorld& w, ColliderId, ColliderId near, BodyId) { w.removeCollider(near); }, true},
        {"the ground under it disabled", [](PhysicsWorld& w, ColliderId, ColliderId near, BodyId) { w.setEnabled(near, false); }, true},
        {"a kinematic body jumps to it", [](PhysicsWorld& w, ColliderId, ColliderId, BodyId mover) { w.teleport(mover, at(0.0f, 1.95f)); }, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new world, since some changes remove or disable the ground.
        PhysicsWorld world;
        ColliderDesc floor = test::boxAt(at(0.0f), 0.5f);
        floor.shape = BoxShape{{2.0f, 0.5f, 2.0f}};
        const ColliderId ground = world.createCollider(floor);
        const ColliderId far = world.createCollider(test::boxAt(at(20.0f, 0.0f), 0.5f));
        const BodyId mover = test::makeBody(world, BodyKind::Kinematic, at(-20.0f, 1.0f));
        world.createCollider(test::boxAt(Pose{}, 0.5f, mover));
        const BodyId box = test::makeBody(world, BodyKind::Dynamic, at(0.0f, 1.2f));
        world.createCollider(test::boxAt(Pose{}, 0.5f, box));
        for (int i = 0; i < 300 && !world.isSleeping(box); ++i)
            world.step(kStep);
        // A box still awake here would make the rows that expect waking pass for nothing.
        ASSERT_TRUE(world.isSleeping(box));
        c.change(world, far, ground, mover);
        world.step(kStep);
        world.step(kStep);
        // Two steps are far fewer than the 2 s of rest the default rule asks for, so a box that
        // was woken cannot have gone back to sleep before this check.
        EXPECT_EQ(!world.isSleeping(box), c.wakes);
    }
}

} // namespace engine::physics
