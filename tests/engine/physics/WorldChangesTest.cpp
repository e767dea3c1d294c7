// Changing the world between steps and while dispatching a step's events: what ends a contact, what the
// glue may still deliver, stale handles, per-part layers of one body, and repeatability.

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>

namespace engine::physics {
namespace {

using test::at;
using test::kindsOf;

constexpr float kWorldStep = 0.02f;

// An event list is a snapshot, so callbacks can remove or disable a party that later events in the
// same list still name. This test plays the part of the dispatching glue and shows that
// receivesEvents() has to be asked again before each delivery.
TEST(WorldChanges, ChangesDuringDispatchAreSafeAndGateTheRestOfTheStep) {
    PhysicsWorld world;
    const BodyId runner = test::makeBody(world, BodyKind::Kinematic, at(-3.0f));
    const ColliderId stick = world.createCollider(test::boxAt(Pose{}, 0.5f, runner));
    ColliderDesc gate = test::boxAt(at(0.0f), 0.5f);
    gate.isTrigger = true;
    const ColliderId coin = world.createCollider(gate);
    gate.pose = at(0.2f);
    const ColliderId wall = world.createCollider(gate);
    // At x = -3 the stick spans -3.5 to -2.5, clear of the coin (-0.5 to 0.5) and the wall (-0.3
    // to 0.7). The enters checked below therefore come from the move to 0.1, where it spans -0.4
    // to 0.6 and overlaps both.
    world.step(kWorldStep);

    world.setPose(runner, at(0.1f));
    const auto events = world.step(kWorldStep);
    // Events are sorted by kind before ids, so both enters come ahead of both stays, and a new
    // contact reports its stay in the same step as its enter.
    ASSERT_EQ(kindsOf(events), "TriggerEnter TriggerEnter TriggerStay TriggerStay");
    std::vector<std::string> delivered;
    for (const auto& event : events) {
        // Both parties are asked per event. The first enter passes, its callback removes the coin
        // and disables the wall, and the remaining three events each name one of those two, so
        // they are skipped.
        if (!world.receivesEvents(event.a) || !world.receivesEvents(event.b)) continue;
        delivered.push_back(test::kindName(event.kind));
        if (event.kind == ContactKind::TriggerEnter) { // the first callback takes both gates away
            world.removeCollider(coin);
            world.setEnabled(wall, false);
        }
    }
    EXPECT_EQ(delivered, std::vector<std::string>{"TriggerEnter"});
    EXPECT_TRUE(world.receivesEvents(stick));

    // Next step: one exit per pair; the disabled party may still receive it, the removed one is gone.
    const auto exits = world.step(kWorldStep);
    ASSERT_EQ(kindsOf(exits), "TriggerExit TriggerExit");
    // The exit still carries the removed coin's id, which is why a dispatcher has to check a party
    // before using it. The coin was created before the wall, and its pair sorts first.
    EXPECT_EQ(std::tie(exits[0].a, exits[0].b), std::tie(stick, coin));
    EXPECT_FALSE(world.receivesEvents(coin));
    // Disabling muted the wall for the rest of the earlier step, yet after this step it may
    // receive again, so it can hear its own exit.
    EXPECT_TRUE(world.receivesEvents(wall));
    // The runner has not moved and still stands where the wall is, but a disabled collider makes
    // no new contact and an exit is reported once.
    EXPECT_TRUE(world.step(kWorldStep).empty());
}

// One change made to a stick and a gate that already touch. The callback takes the world and ids
// as arguments because each row runs in a freshly built world.
struct ChangeRow {
    const char* name;
    std::function<void(PhysicsWorld&, BodyId runner, ColliderId stick, ColliderId gate)> change;
    // Compared as a whole string with the kinds in event order; an empty string means the step
    // reports nothing.
    const char* next; ///< events of the step after the change
};

TEST(WorldChanges, ChangesWhileTouchingEndTheContactOrKeepIt) {
    // The loop below makes this layer ignore layer 0, where the gate stays, so moving the stick
    // here is enough to end the contact.
    constexpr int kGhost = 5;
    // clang-format off
    const ChangeRow rows[] = {
        {"moving to a layer that ignores the gate",
         [](auto& w, auto, auto s, auto) { w.setLayer(s, kGhost); }, "TriggerExit"},
        {"new layer settings ignoring the pair",
         [](auto& w, auto, auto, auto) {
             // These settings replace the ones the world was built with. Stick and gate both sit
             // in layer 0, so the pair to switch off is 0 with 0.
             LayerSettings layers;
             layers.setCollides(0, 0, false);
             w.setLayers(layers);
         },
         "TriggerExit"},
        {"removing the body: its collider stays, static",
         [](auto& w, auto r, auto, auto) { w.removeBody(r); }, "TriggerExit"},
        {"switching the body to static", [](auto& w, auto r, auto, auto) { w.setKind(r, BodyKind::Static); },
         "TriggerExit"},
        {"moving the gate away", [](auto& w, auto, auto, auto g) { w.setColliderPose(g, at(10.0f)); },
         "TriggerExit"},
        {"both parties removed: nobody to tell",
         [](auto& w, auto, auto s, auto g) {
             w.removeCollider(s);
             w.removeCollider(g);
         },
         ""},
        {"the gate turning solid", [](auto& w, auto, auto, auto g) { w.setTrigger(g, false); },
         "CollisionEnter CollisionStay TriggerExit"},
        {"switching the body to dynamic", [](auto& w, auto r, auto, auto) { w.setKinematic(r, false); },
         "TriggerStay"},
        {"growing the stick", [](auto& w, auto, auto s, auto) { w.setScale(s, glm::vec3(2.0f)); },
         "TriggerStay"},
        {"disabling and enabling again between steps",
         [](auto& w, auto, auto s, auto) {
             // The contact is judged by the state found when the step runs, so a change that is
             // undone before then leaves no exit and no second enter.
             w.setEnabled(s, false);
             w.setEnabled(s, true);
         },
         "TriggerStay"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LayerSettings layers;
        layers.setCollides(kGhost, 0, false);
        PhysicsWorld world(layers);
        // Without this, the row that switches the body to dynamic would let the stick fall, and
        // the pose would no longer depend on the change alone.
        world.setGravity(glm::vec3(0.0f));
        const BodyId runner = test::makeBody(world, BodyKind::Kinematic, at(0.0f));
        const ColliderId stick = world.createCollider(test::boxAt(at(0.5f), 0.25f, runner));
        ColliderDesc gateDesc = test::boxAt(at(0.5f), 0.5f);
        gateDesc.isTrigger = true;
        const ColliderId gate = world.createCollider(gateDesc);
        // Every row starts from an existing contact; if it were missing, an expected exit could
        // not occur and the row's result would mean nothing.
        ASSERT_EQ(kindsOf(world.step(kWorldStep)), "TriggerEnter TriggerStay");

        const Pose stickPose = world.colliderWorldPose(stick);
        row.change(world, runner, stick, gate);
        // The row that removes both parties leaves no stick whose pose could be read.
        if (world.isAlive(stick)) {
            // Compared exactly: none of the changes may shift the stick, not even removing the
            // body it was attached to or doubling its scale.
            EXPECT_EQ(world.colliderWorldPose(stick), stickPose);
        }
        EXPECT_EQ(kindsOf(world.step(kWorldStep)), row.next);
        const std::string next = row.next;
        // A row without a stay has ended its contact, so one more step must be silent. The gate
        // that turned solid is left out, since its collision goes on.
        if (next.find("Stay") == std::string::npos) {
            EXPECT_EQ(kindsOf(world.step(kWorldStep)), ""); // ended for good
        }
    }
}

// Slots are recycled, so a slot number alone cannot identify an object. The old handles must stay
// dead even though new objects live in the same slots.
TEST(WorldChanges, StaleHandlesAreDetectedAfterSlotsAreReused) {
    PhysicsWorld world;
    const BodyId oldBody = test::makeBody(world, BodyKind::Dynamic, at(0.0f));
    const ColliderId oldCollider = world.createCollider(test::boxAt(Pose{}, 0.5f, oldBody));
    world.removeBody(oldBody);
    // Removing a body detaches its collider instead of deleting it, so the collider needs its own
    // removal before its slot can be reused.
    EXPECT_TRUE(world.isAlive(oldCollider));
    EXPECT_FALSE(world.body(oldCollider).valid());
    world.removeCollider(oldCollider);

    const BodyId newBody = test::makeBody(world, BodyKind::Dynamic, at(0.0f));
    const ColliderId newCollider = world.createCollider(test::boxAt(Pose{}, 0.5f, newBody));
    // The rest of the test depends on this reuse: with fresh slots, rejecting the old handles
    // would prove little.
    EXPECT_EQ(newBody.slot, oldBody.slot);
    EXPECT_EQ(newCollider.slot, oldCollider.slot);
    EXPECT_FALSE(world.isAlive(oldBody));
    EXPECT_FALSE(world.isAlive(oldCollider));
    EXPECT_FALSE(world.receivesEvents(oldCollider));
    // Questions such as isAlive() and receivesEvents() answer false for a stale handle, while
    // calls that read or change the object throw. A default-constructed id is refused the same
    // way.
    EXPECT_THROW(world.pose(oldBody), PhysicsError);
    EXPECT_THROW(world.setEnabled(oldCollider, false), PhysicsError);
    EXPECT_THROW(world.removeBody(BodyId{}), PhysicsError);
    EXPECT_THROW(world.createCollider(test::boxAt(Pose{}, 0.5f, oldBody)), PhysicsError);
    // The refused calls must leave the new owners of the slots alone: the collider is still
    // enabled, and the failed creation added nothing to the counts.
    EXPECT_TRUE(world.isEnabled(newCollider));
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_EQ(world.colliderCount(), 1u);
}

TEST(WorldChanges, PartsOfOneBodyTouchByTheirOwnLayers) {
    constexpr int kStick = 1;
    constexpr int kGhost = 2;
    LayerSettings layers;
    layers.setCollides(kGhost, 0, false);
    PhysicsWorld world(layers);
    const ColliderId ground = world.createCollider(test::boxAt(at(0.0f), 0.5f));
    const BodyId body = test::makeBody(world, BodyKind::Dynamic, at(0.0f, 3.0f));
    ColliderDesc part = test::boxAt(Pose{}, 0.25f, body);
    part.layer = kStick;
    const ColliderId stick = world.createCollider(part);
    part.layer = kGhost;
    // Resting on this part would hold the body at 0.5 + 0.25 + 1 = 1.75. Its layer ignores the
    // ground, so it sinks in while the stick above carries the weight.
    part.pose = at(0.0f, -1.0f); // lower: without per-part layers the body would rest on this one
    const ColliderId ghost = world.createCollider(part);

    for (int i = 0; i < 150; ++i) {
        for (const auto& event : world.step(kWorldStep)) {
            EXPECT_NE(event.a, ghost);
            EXPECT_NE(event.b, ghost);
            // The order of the two ids within an event is not the point here, so both pairs are
            // sorted before they are compared.
            EXPECT_EQ(std::minmax(event.a, event.b), std::minmax(stick, ground));
        }
    }
    // Ground top 0.5 plus the stick's half height 0.25 gives 0.75; the tolerance leaves room for
    // the solver's small penetration or gap.
    EXPECT_NEAR(world.pose(body).position.y, 0.75f, 0.03f);
}

struct Recorded {
    std::vector<ContactEvent> events;
    std::vector<Pose> poses;
};

// Builds everything anew and derives every input from loop counters, without clock or random
// numbers, so two calls make identical requests to the world. The ordering rules are checked on
// the way, and the crates' final poses are kept.
Recorded runScene() {
    PhysicsWorld world;
    Recorded recorded;
    world.createCollider(test::boxAt(at(0.0f, -0.5f), 20.0f));
    std::vector<BodyId> runners;
    std::vector<BodyId> crates;
    for (int i = 0; i < 20; ++i) {
        ColliderDesc gate =
            test::boxAt(at(static_cast<float>(i % 4) - 1.5f, 1.0f, 2.0f * static_cast<float>(i)), 0.6f);
        gate.isTrigger = true;
        world.createCollider(gate);
    }
    for (int i = 0; i < 5; ++i) {
        runners.push_back(test::makeBody(world, BodyKind::Kinematic, at(static_cast<float>(i) - 2.0f, 1.0f)));
        world.createCollider(test::boxAt(Pose{}, 0.3f, runners.back()));
        crates.push_back(test::makeBody(
            world, BodyKind::Dynamic, at(0.3f * static_cast<float>(i), 2.0f + static_cast<float>(i), 5.0f)));
        world.createCollider(test::boxAt(Pose{}, 0.4f, crates.back()));
    }
    for (int step = 0; step < 120; ++step) {
        // Positions are computed from the step number rather than added up. At 0.3 per step a
        // runner needs about six steps to cross the 1.8 over which it overlaps a gate, which
        // yields stays as well as enters and exits.
        for (std::size_t i = 0; i < runners.size(); ++i)
            world.setPose(runners[i],
                          at(static_cast<float>(i) - 2.0f, 1.0f, 0.3f * static_cast<float>(step)));
        auto events = world.step(kWorldStep);
        // Sorting by kind, then by both ids, gives each step one defined order that does not
        // depend on how contacts were found.
        EXPECT_TRUE(std::is_sorted(events.begin(), events.end(), [](const auto& l, const auto& r) {
            return std::tie(l.kind, l.a, l.b) < std::tie(r.kind, r.a, r.b);
        }));
        for (const auto& event : events)
            EXPECT_LT(event.a, event.b);
        recorded.events.insert(recorded.events.end(), events.begin(), events.end());
    }
    for (const auto crate : crates)
        recorded.poses.push_back(world.pose(crate));
    return recorded;
}

TEST(WorldChanges, SameCallsGiveTheSameEventsInTheSameOrder) {
    const Recorded first = runScene();
    const Recorded second = runScene();
    // Fatal on mismatch, because the loop below indexes the second list by the size of the first.
    ASSERT_EQ(first.events.size(), second.events.size());
    // Two empty runs would be equal too, so this and the next check make sure there is something
    // to compare, solid contacts included.
    EXPECT_GT(first.events.size(), 100u);
    EXPECT_TRUE(std::any_of(first.events.begin(), first.events.end(),
                            [](const auto& e) { return e.kind == ContactKind::CollisionStay; }));
    for (std::size_t i = 0; i < first.events.size(); ++i) {
        const auto& a = first.events[i];
        const auto& b = second.events[i];
        EXPECT_EQ(std::tie(a.kind, a.a, a.b, a.pointCount), std::tie(b.kind, b.a, b.b, b.pointCount)) << i;
        // Bitwise comparison of the used points, stricter than a tolerance; array entries past
        // pointCount are left out.
        EXPECT_EQ(0, std::memcmp(a.points.data(), b.points.data(), sizeof(ContactPoint) * a.pointCount)) << i;
    }
    EXPECT_EQ(first.poses, second.poses);
}

} // namespace
} // namespace engine::physics
