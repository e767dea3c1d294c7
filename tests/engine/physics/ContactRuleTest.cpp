// Which pairs of colliders report contacts, of which kind, and when: the contact rule as one table.

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <tuple>

namespace engine::physics {
namespace {

using test::at;
using test::kindsOf;

// What carries a collider in the table. None means that it stands in the world without a body and
// is moved through its own pose.
enum class Holder { None, Static, Kinematic, Dynamic };

// The rows fill this in order and may stop early: {Holder::Kinematic, true} is a trigger on layer
// 0.
struct Party {
    Holder holder = Holder::None;
    bool trigger = false;
    int layer = 0;
};

// Overlapping at steps 1, 2 and 3 (|x| < 0.75).
const std::vector<float> kMoverPath{-3.0f, -0.5f, 0.0f, 0.5f, 3.0f, 3.0f};

// One row is a whole pass of the mover through the still box. The test reads expected by step
// number, so it needs one entry for each position in kMoverPath, with an empty string for a silent
// step.
struct ContactRow {
    const char* name;
    Party mover;                       ///< box of half size 0.25, placed at kMoverPath[step] before each step
    Party still;                       ///< box of half size 0.5 at the origin
    std::vector<std::string> expected; ///< the events of each step
    // Steps count from 0, so -1 matches none and leaves the mover as it is. With 0 it is disabled
    // before it has moved at all.
    int disableMoverAt = -1;           ///< disable the mover before this step
    int removeMoverAt = -1;            ///< remove the mover's collider before this step
};

// The first step of overlap brings the enter and a stay together; the exit comes on step 4, when
// the mover has jumped from x = 0.5 to x = 3, and step 5 is silent again.
const std::vector<std::string> kTrigger{
    "", "TriggerEnter TriggerStay", "TriggerStay", "TriggerStay", "TriggerExit", ""};
const std::vector<std::string> kCollision{
    "", "CollisionEnter CollisionStay", "CollisionStay", "CollisionStay", "CollisionExit", ""};
const std::vector<std::string> kNothing(6, "");

// Layers 1 and 2 are set not to collide and the triggers of 1 and 4 to ignore each other, at the
// start of the table's test. Layer 3 keeps its defaults, as the control that differing layers
// alone do not silence a pair.
constexpr int kLayerA = 1;
constexpr int kLayerB = 2;
constexpr int kLayerC = 3;
constexpr int kLayerD = 4; ///< its triggers ignore kLayerA

const Party kBodilessSolid{Holder::None, false};
const Party kBodilessTrigger{Holder::None, true};
const Party kStaticSolid{Holder::Static, false};
const Party kKinematicSolid{Holder::Kinematic, false};
const Party kKinematicTrigger{Holder::Kinematic, true};
const Party kDynamicSolid{Holder::Dynamic, false};
const Party kDynamicTrigger{Holder::Dynamic, true};

// clang-format off
const ContactRow kRows[] = {
    {"kinematic solid through a bodiless trigger", kKinematicSolid, kBodilessTrigger, kTrigger},
    {"kinematic trigger through a bodiless solid", kKinematicTrigger, kBodilessSolid, kTrigger},
    {"kinematic trigger through a bodiless trigger", kKinematicTrigger, kBodilessTrigger, kTrigger},
    {"kinematic trigger through a static body's solid", kKinematicTrigger, kStaticSolid, kTrigger},
    {"kinematic trigger through a kinematic trigger", kKinematicTrigger, {Holder::Kinematic, true}, kTrigger},
    {"kinematic trigger through a dynamic solid", kKinematicTrigger, kDynamicSolid, kTrigger},
    {"kinematic solid against a bodiless solid, no response", kKinematicSolid, kBodilessSolid, kCollision},
    {"kinematic solid against a kinematic solid", kKinematicSolid, {Holder::Kinematic, false}, kCollision},
    {"dynamic solid against a static body's solid", kDynamicSolid, kStaticSolid, kCollision},
    {"dynamic solid through a bodiless trigger", kDynamicSolid, kBodilessTrigger, kTrigger},
    {"bodiless solid moved onto a dynamic trigger", kBodilessSolid, kDynamicTrigger, kTrigger},
    {"static body's solid through a bodiless trigger: static pairs never report", kStaticSolid,
     kBodilessTrigger, kNothing},
    {"bodiless solid through a bodiless solid", kBodilessSolid, kBodilessSolid, kNothing},
    {"layers that ignore each other",
     {Holder::Kinematic, true, kLayerA},
     {Holder::None, true, kLayerB},
     kNothing},
    {"different layers that collide",
     {Holder::Kinematic, true, kLayerA},
     {Holder::None, true, kLayerC},
     kTrigger},
    {"a trigger on a layer whose triggers ignore the other's",
     {Holder::Dynamic, false, kLayerA},
     {Holder::None, true, kLayerD},
     kNothing},
    {"a body's trigger on a layer whose triggers ignore the other's",
     {Holder::Kinematic, true, kLayerD},
     {Holder::None, false, kLayerA},
     kNothing},
    {"solids of trigger-ignoring layers still collide",
     {Holder::Kinematic, false, kLayerD},
     {Holder::None, false, kLayerA},
     kCollision},
    {"disabled collider", kKinematicSolid, kBodilessTrigger, kNothing, 0},
    {"disabling mid-overlap ends the contact",
     kKinematicSolid,
     kBodilessTrigger,
     {"", "TriggerEnter TriggerStay", "TriggerExit", "", "", ""},
     2},
    {"removing mid-overlap ends the contact",
     kKinematicSolid,
     kBodilessTrigger,
     {"", "TriggerEnter TriggerStay", "TriggerExit", "", "", ""},
     -1,
     2},
};
// clang-format on

struct Placed {
    // Stays invalid for a party without a body, and move() goes by that.
    BodyId body;
    ColliderId collider;
};

// Builds the collider a Party describes, with a body of the matching kind if it asks for one, and
// returns both handles for move() and for the checks on events.
Placed place(PhysicsWorld& world, const Party& party, const Pose& pose, const Shape& shape) {
    Placed placed;
    ColliderDesc desc;
    desc.shape = shape;
    desc.pose = pose;
    if (party.holder != Holder::None) {
        const BodyKind kind = party.holder == Holder::Static      ? BodyKind::Static
                              : party.holder == Holder::Kinematic ? BodyKind::Kinematic
                                                                  : BodyKind::Dynamic;
        placed.body = test::makeBody(world, kind, pose);
        desc.body = placed.body;
        // The body already stands at the pose. Leaving it on the collider as well would apply it a
        // second time, as an offset from the body.
        desc.pose = Pose{};
    }
    desc.isTrigger = party.trigger;
    desc.layer = party.layer;
    placed.collider = world.createCollider(desc);
    return placed;
}

// Puts the party at a pose by the handle that governs its place: the collider's own pose without a
// body, otherwise the body's, which the collider follows.
void move(PhysicsWorld& world, const Placed& placed, const Pose& pose) {
    if (!placed.body.valid()) {
        world.setColliderPose(placed.collider, pose);
        return;
    }
    world.setPose(placed.body, pose);
    // A dynamic body may have been given speed by the contact of the last step. Unless that is
    // cleared, it drifts off the path during the step and the overlaps no longer fit the table.
    if (world.kind(placed.body) == BodyKind::Dynamic) world.setLinearVelocity(placed.body, glm::vec3(0.0f));
}

TEST(ContactRule, PairsReportByKindLayerAndEnabledState) {
    LayerSettings layers;
    layers.setCollides(kLayerA, kLayerB, false);
    layers.setTriggers(kLayerA, kLayerD, false);
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        // A new world for each row with the same layer settings; contacts of one row cannot run
        // into the next.
        PhysicsWorld world(layers);
        // Dynamic parties would otherwise fall away from the path.
        world.setGravity(glm::vec3(0.0f));
        const Placed still = place(world, row.still, at(0.0f), BoxShape{glm::vec3(0.5f)});
        const Placed mover = place(world, row.mover, at(kMoverPath[0]), BoxShape{glm::vec3(0.25f)});
        // Lower id first, which is the order the events must name the pair in. std::minmax returns
        // references here, valid because mover and still live until the end of the row.
        const auto pair = std::minmax(mover.collider, still.collider);

        for (std::size_t step = 0; step < kMoverPath.size(); ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // Disabling and removing happen before the move, so the step that follows must already
            // report the exit. At step 2 the shapes would still overlap, which shows that the exit
            // is not owed to distance.
            if (static_cast<int>(step) == row.disableMoverAt) world.setEnabled(mover.collider, false);
            if (static_cast<int>(step) == row.removeMoverAt) world.removeCollider(mover.collider);
            // A removed collider can no longer be placed, so the rest of its path is skipped. A
            // disabled one is still alive and moves on in silence.
            if (world.isAlive(mover.collider)) move(world, mover, at(kMoverPath[step]));

            const auto events = world.step(0.02f);
            EXPECT_EQ(kindsOf(events), row.expected[step]);
            for (const auto& event : events)
                EXPECT_EQ(std::tie(event.a, event.b), std::tie(pair.first, pair.second));
        }
    }
}

TEST(ContactRule, ABodyThatJumpsAwayEndsEveryContactAtOnce) {
    // Two triggers and a solid box in one place; a kinematic body of one collider (its shape used
    // directly) jumps in and out again. Every pair ends on the step it leaves, whatever Bullet still
    // keeps of the pairs in its broadphase.
    for (const Shape& shape : {Shape{CapsuleShape{0.5f, 2.0f, CapsuleAxis::Y}},
                               Shape{BoxShape{glm::vec3(0.5f)}}, Shape{SphereShape{0.5f}}}) {
        // The index within the variant tells which of the three shapes failed.
        SCOPED_TRACE(shape.index());
        PhysicsWorld world;
        const BodyId body = test::makeBody(world, BodyKind::Kinematic, test::at(0.0f));
        ColliderDesc own;
        own.shape = shape;
        own.body = body;
        world.createCollider(own);
        // The three boxes share one place but have no body, and pairs of bodiless colliders do not
        // report. The events counted below are therefore the runner's three pairs.
        for (bool trigger : {true, true, false}) {
            ColliderDesc fixed = test::boxAt(test::at(0.0f, 0.0f, 10.0f), 0.5f);
            fixed.isTrigger = trigger;
            world.createCollider(fixed);
        }
        // Coming back has to count as a new contact each time. Pairs left over from an earlier
        // pass would show up as a missing enter or a stray exit.
        for (int pass = 0; pass < 3; ++pass) {
            world.setPose(body, test::at(0.0f, 0.0f, 10.0f));
            EXPECT_EQ(test::kindsOf(world.step(0.02f)),
                      "TriggerEnter TriggerEnter CollisionEnter TriggerStay TriggerStay CollisionStay");
            // The jump of 10 m leaves no overlap behind, so all three exits are due in this very
            // step, and the step after it has to be silent.
            world.setPose(body, test::at(0.0f));
            EXPECT_EQ(test::kindsOf(world.step(0.02f)), "TriggerExit TriggerExit CollisionExit");
            EXPECT_EQ(test::kindsOf(world.step(0.02f)), "");
        }
    }
}

// A moving body whose layer meets only layers that hold nothing yet stays out of Bullet's world; the first
// collider on such a layer must find it where it is, with the velocity of its motion, solid or trigger.
TEST(ContactRule, ABodyAloneOnItsLayersMeetsAColliderMadeLater) {
    for (const bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        LayerSettings layers;
        // Layer A is cut off from each layer but B, its own included. As B is still empty, the
        // runner has nothing it could meet.
        for (int layer = 0; layer < LayerSettings::kLayerCount; ++layer)
            layers.setCollides(kLayerA, layer, layer == kLayerB);
        PhysicsWorld world(layers);
        const BodyId runner = test::makeBody(world, BodyKind::Kinematic, at(0.0f));
        ColliderDesc own = test::boxAt(Pose{}, 0.25f, runner);
        own.layer = kLayerA;
        const ColliderId runnerBox = world.createCollider(own);
        // Steps of 0.1 m in 0.02 s are a motion at 5 m/s, the speed the contact must report later.
        for (int step = 1; step <= 5; ++step) {
            world.setPose(runner, at(0.1f * static_cast<float>(step)));
            EXPECT_EQ(kindsOf(world.step(0.02f)), "");
        }
        // The gate is made around the spot the runner has reached, x = 0.5, so the two overlap
        // from the start.
        ColliderDesc gate = test::boxAt(at(0.5f), 0.5f);
        gate.layer = kLayerB;
        gate.isTrigger = trigger;
        world.createCollider(gate);
        // The runner goes on by the same 0.1 m. Had its earlier poses been lost, this step would
        // look like a jump from the origin, 0.6 m or 30 m/s.
        world.setPose(runner, at(0.6f));
        const auto events = world.step(0.02f);
        EXPECT_EQ(kindsOf(events), trigger ? "TriggerEnter TriggerStay" : "CollisionEnter CollisionStay");
        for (const auto& event : events) {
            // The relative velocity is that of a against b, so it is turned round when the runner
            // is b.
            const glm::vec3 velocity =
                event.a == runnerBox ? event.relativeVelocity : -event.relativeVelocity;
            EXPECT_NEAR(velocity.x, 5.0f, 1e-3f);
        }
    }
}

// Where a trigger touches: as soon as the shapes overlap (two boxes as the sharp boxes they are; other
// shapes against a box rounded by its margin of 1 cm at the edges), also for a part offset in its body.
struct OverlapRow {
    const char* name;
    // The face of the box and a part of 0.25 meet at 0.5 + 0.25 = 0.75, so the rows at 0.74 touch
    // and those at 0.76 do not.
    Shape part;        ///< on a kinematic body
    // At an edge the diagonal distance counts: a sphere at x = z = 0.7 is 0.2 * sqrt(2) = 0.283
    // from the edge, more than its 0.25. The capsule of radius 0.1 is 0.085 away at 0.56 and 0.113
    // at 0.58.
    glm::vec3 bodyAt;  ///< the body's position
    // Added to the body's position: 2 - 1.26 = 0.74 touches and 2 - 1.24 = 0.76 does not, although
    // the body itself is 2 m away in both rows.
    glm::vec3 partAt;  ///< the part's position in the body
    // Turned by 45 degrees, the box points an edge along x that reaches 0.5 * sqrt(2) = 0.707.
    // With a part of 0.25 the limit is 0.957, between the rows at 0.95 and 0.97.
    float triggerTurn; ///< the trigger box (half size 0.5 at the origin) turned about Y, degrees
    bool touches;
};

// clang-format off
const OverlapRow kOverlapRows[] = {
    {"box just inside a face",             BoxShape{glm::vec3(0.25f)}, {0.74f, 0, 0}, {}, 0, true},
    {"box just outside a face",            BoxShape{glm::vec3(0.25f)}, {0.76f, 0, 0}, {}, 0, false},
    {"box over a corner",                  BoxShape{glm::vec3(0.25f)}, {0.74f, 0.74f, 0.74f}, {}, 0, true},
    {"box past a corner",                  BoxShape{glm::vec3(0.25f)}, {0.76f, 0.74f, 0.74f}, {}, 0, false},
    {"sphere just inside a face",          SphereShape{0.25f}, {0, 0, -0.74f}, {}, 0, true},
    {"sphere just outside a face",         SphereShape{0.25f}, {0, 0, -0.76f}, {}, 0, false},
    {"sphere off a corner",                SphereShape{0.25f}, {0.7f, 0, 0.7f}, {}, 0, false},
    {"sphere deep inside",                 SphereShape{0.25f}, {0.1f, 0, 0}, {}, 0, true},
    {"capsule just inside a face",         CapsuleShape{0.25f, 1.0f, CapsuleAxis::Y}, {0.74f, 0.5f, 0}, {}, 0, true},
    {"capsule just outside a face",        CapsuleShape{0.25f, 1.0f, CapsuleAxis::Y}, {0.76f, 0.5f, 0}, {}, 0, false},
    {"capsule tip into the top",           CapsuleShape{0.25f, 1.0f, CapsuleAxis::Y}, {0, 0.99f, 0}, {}, 0, true},
    {"capsule along an edge, touching",    CapsuleShape{0.1f, 4.0f, CapsuleAxis::X}, {0, 0.56f, 0.56f}, {}, 0, true},
    {"capsule along an edge, apart",       CapsuleShape{0.1f, 4.0f, CapsuleAxis::X}, {0, 0.58f, 0.58f}, {}, 0, false},
    {"offset part inside",                 SphereShape{0.25f}, {2.0f, 0, 0}, {-1.26f, 0, 0}, 0, true},
    {"offset part outside",                SphereShape{0.25f}, {2.0f, 0, 0}, {-1.24f, 0, 0}, 0, false},
    {"sphere at a turned box's edge",      SphereShape{0.25f}, {0.95f, 0, 0}, {}, 45, true},
    {"sphere past a turned box's edge",    SphereShape{0.25f}, {0.97f, 0, 0}, {}, 45, false},
    {"box at a turned box's edge",         BoxShape{glm::vec3(0.25f)}, {0.95f, 0, 0}, {}, 45, true},
    {"box past a turned box's edge",       BoxShape{glm::vec3(0.25f)}, {0.97f, 0, 0}, {}, 45, false},
};
// clang-format on

TEST(ContactRule, ATriggerTouchesWhereTheShapesOverlap) {
    // The part is made in its final place and never moved, so the table tests the overlap alone:
    // an enter with a stay on the first step and a plain stay on the second, or silence in both.
    for (const auto& row : kOverlapRows) {
        SCOPED_TRACE(row.name);
        PhysicsWorld world;
        ColliderDesc trigger = test::boxAt(test::at(0.0f), 0.5f);
        trigger.pose.rotation = glm::angleAxis(glm::radians(row.triggerTurn), glm::vec3(0.0f, 1.0f, 0.0f));
        trigger.isTrigger = true;
        world.createCollider(trigger);
        const BodyId body =
            test::makeBody(world, BodyKind::Kinematic, Pose{row.bodyAt, glm::quat(1, 0, 0, 0)});
        ColliderDesc part;
        part.shape = row.part;
        part.body = body;
        part.pose.position = row.partAt;
        world.createCollider(part);
        EXPECT_EQ(kindsOf(world.step(0.02f)), row.touches ? "TriggerEnter TriggerStay" : "");
        EXPECT_EQ(kindsOf(world.step(0.02f)), row.touches ? "TriggerStay" : "");
    }
}

} // namespace
} // namespace engine::physics
