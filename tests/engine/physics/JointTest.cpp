// Joints: limbs hang on cone-twist and hinge joints and stay inside their limits; joints wait while
// their bodies are kinematic, go with a removed body, and refuse bad descriptions.

#include "PhysicsTestSupport.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace engine::physics {
namespace {

using test::at;

constexpr float kJointStep = 0.02f;
constexpr float kDegree = glm::pi<float>() / 180.0f;

/// A 1 m limb of 1 kg whose top end is held at the origin; the limb hangs straight down at rest.
struct Limb {
    PhysicsWorld world;
    BodyId body;
    JointId joint;

    Limb(JointKind kind, const glm::vec3& axis, const std::function<void(JointDesc&)>& limits,
         const Pose& rest = at(0.0f, -0.5f)) {
        body = test::makeBody(world, BodyKind::Dynamic, rest);
        ColliderDesc shape;
        shape.shape = CapsuleShape{0.1f, 1.0f, CapsuleAxis::Y};
        shape.body = body;
        world.createCollider(shape);
        JointDesc desc;
        desc.kind = kind;
        desc.body = body;
        desc.frame.position = {0.0f, 0.5f, 0.0f};
        desc.frame.rotation = glm::quat(glm::vec3(1, 0, 0), glm::normalize(axis));
        desc.connectedFrame = Pose{rest.position + rest.rotation * desc.frame.position,
                                   glm::normalize(rest.rotation * desc.frame.rotation)};
        limits(desc);
        joint = world.createJoint(desc);
    }
    /// @return the angle between the limb (its body's -Y) and straight down, in degrees
    float swing() const {
        const glm::vec3 down = world.pose(body).rotation * glm::vec3(0, -1, 0);
        return glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f)));
    }
    float top() const {
        return glm::length(world.pose(body).position + world.pose(body).rotation * glm::vec3(0, 0.5f, 0));
    }
};

} // namespace

TEST(Joints, LimbsStayInsideTheirLimitsUnderImpulsesAndGravity) {
    struct Case {
        const char* name;
        JointKind kind;
        glm::vec3 axis;
        std::function<void(JointDesc&)> limits;
        glm::vec3 impulse;        ///< at the centre, N·s
        glm::vec3 angularImpulse; ///< N·m·s
        float least, most;        ///< where the measured value must stay (degrees)
        float reach;              ///< it gets at least this far towards the limit it is pushed to
        bool hingeAngle;          ///< measure the joint's angle (else the swing from straight down)
    };
    const auto hinge = [](float lower, float upper) {
        return [=](JointDesc& d) { d.lowerAngle = lower * kDegree, d.upperAngle = upper * kDegree; };
    };
    const auto cone = [](float swing1, float swing2, float twist) {
        return [=](JointDesc& d) {
            d.swing1 = swing1 * kDegree, d.swing2 = swing2 * kDegree, d.twist = twist * kDegree;
        };
    };
    // A positive turn about +X swings the hanging limb towards -Z; a push towards +Z turns it negatively.
    // clang-format off
    const std::vector<Case> cases = {
        {"hinge pushed to its lower limit",  JointKind::Hinge, {1, 0, 0}, hinge(-30, 60), {0, 0, 3},  {}, -30, 60, -25, true},
        {"hinge pushed to its upper limit",  JointKind::Hinge, {1, 0, 0}, hinge(-30, 60), {0, 0, -3}, {}, -30, 60,  55, true},
        {"hinge pushed across its axis",     JointKind::Hinge, {1, 0, 0}, hinge(-30, 60), {3, 0, 0},  {}, -1,  1,   0, true},
        {"knee-like hinge on its lower stop", JointKind::Hinge, {1, 0, 0}, hinge(0, 120), {0, 0, 3},  {}, -1, 120,  0, true},
        {"cone swings to its span",          JointKind::ConeTwist, {0, -1, 0}, cone(30, 30, 10), {0, 0, 3}, {}, 0, 33, 22, false},
        {"cone swings sideways to its span", JointKind::ConeTwist, {0, -1, 0}, cone(40, 20, 10), {3, 0, 0}, {}, 0, 43, 15, false},
        {"cone twists to its span",          JointKind::ConeTwist, {0, -1, 0}, cone(30, 30, 20), {}, {0, 0.03f, 0}, -22, 22, -15, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Limb limb(c.kind, c.axis, c.limits);
        limb.world.addImpulse(limb.body, c.impulse);
        limb.world.addImpulseTorque(limb.body, c.angularImpulse);
        float least = 1e9f, most = -1e9f;
        for (int i = 0; i < 150; ++i) {
            limb.world.step(kJointStep);
            const float value = c.hingeAngle ? glm::degrees(limb.world.jointAngle(limb.joint)) : limb.swing();
            least = std::min(least, value);
            most = std::max(most, value);
            ASSERT_LT(limb.top(), 0.08f) << "the anchor holds, step " << i;
        }
        // Bullet's limits give a little under a hard hit.
        EXPECT_GE(least, c.least - 6.0f);
        EXPECT_LE(most, c.most + 6.0f);
        if (c.reach < 0) {
            EXPECT_LE(least, c.reach);
        } else if (c.reach > 0) {
            EXPECT_GE(most, c.reach);
        }
    }
}

TEST(Joints, AHingeHeldOutLevelSagsToItsLimitAndStaysThere) {
    // The limb sticks out along +Z; gravity turns it positively about +X (its far end goes down).
    const Pose level{{0.0f, 0.0f, 0.5f}, glm::angleAxis(-glm::half_pi<float>(), glm::vec3(1, 0, 0))};
    Limb limb(
        JointKind::Hinge, {1, 0, 0},
        [](JointDesc& d) { d.lowerAngle = -20 * kDegree, d.upperAngle = 20 * kDegree; }, level);
    for (int i = 0; i < 150; ++i)
        limb.world.step(kJointStep);
    EXPECT_NEAR(glm::degrees(limb.world.jointAngle(limb.joint)), 20.0f, 3.0f);
    EXPECT_LT(limb.top(), 0.05f);
}

TEST(Joints, AJointWaitsWhileBothBodiesAreKinematicAndGoesWithARemovedBody) {
    PhysicsWorld world;
    const BodyId parent = test::makeBody(world, BodyKind::Kinematic, at(0.0f, 2.0f));
    const BodyId child = test::makeBody(world, BodyKind::Kinematic, at(0.0f, 1.0f));
    world.createCollider(test::boxAt(Pose{}, 0.2f, parent));
    world.createCollider(test::boxAt(Pose{}, 0.2f, child));
    JointDesc desc;
    desc.kind = JointKind::ConeTwist;
    desc.body = child;
    desc.connectedBody = parent;
    desc.frame.position = {0.0f, 0.5f, 0.0f};
    desc.connectedFrame.position = {0.0f, -0.5f, 0.0f};
    const JointId joint = world.createJoint(desc);
    EXPECT_EQ(world.jointCount(), 1u);
    EXPECT_FALSE(world.isJointActive(joint)) << "two kinematic bodies: nothing to solve";

    // The kinematic child is posed far from its anchor (an animation may do so): nothing pulls it back.
    world.setPose(child, at(3.0f, 1.0f));
    world.step(kJointStep);
    EXPECT_EQ(world.pose(child).position, glm::vec3(3.0f, 1.0f, 0.0f));

    // Dynamic again: the joint pulls the child back under its parent, and it hangs there.
    world.setPose(child, at(0.0f, 1.0f));
    world.step(kJointStep);
    world.setKinematic(child, false);
    EXPECT_TRUE(world.isJointActive(joint));
    world.addImpulse(child, {2.0f, 0.0f, 0.0f});
    for (int i = 0; i < 100; ++i)
        world.step(kJointStep);
    EXPECT_NEAR(glm::length(world.pose(child).position - glm::vec3(0.0f, 1.5f, 0.0f)), 0.5f, 0.05f)
        << "the anchor stays on the parent";

    world.removeBody(parent);
    EXPECT_FALSE(world.isAlive(joint));
    EXPECT_EQ(world.jointCount(), 0u);
    const float y = world.pose(child).position.y;
    for (int i = 0; i < 20; ++i)
        world.step(kJointStep);
    EXPECT_LT(world.pose(child).position.y, y - 0.3f) << "free, it falls";
}

// A chain of six links hanging from a point of the world at x, knocked sideways; passes[i] is link i's
// solver passes (0: the world's).
std::vector<BodyId> hangChain(PhysicsWorld& world, float x, const std::vector<int>& passes) {
    std::vector<BodyId> links;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const BodyId link = test::makeBody(world, BodyKind::Dynamic, at(x, -0.5f - static_cast<float>(i)));
        world.createCollider(test::boxAt(Pose{}, 0.1f, link));
        if (passes[i] > 0) world.setSolverIterations(link, passes[i]);
        JointDesc desc;
        desc.kind = JointKind::ConeTwist;
        desc.body = link;
        desc.frame.position = {0.0f, 0.5f, 0.0f};
        if (i > 0) desc.connectedBody = links.back();
        desc.connectedFrame.position = i > 0 ? glm::vec3(0.0f, -0.5f, 0.0f) : glm::vec3(x, 0.0f, 0.0f);
        desc.swing1 = desc.swing2 = desc.twist = 1.0f;
        world.createJoint(desc);
        links.push_back(link);
    }
    world.addImpulse(links.back(), {3.0f, 0.0f, 1.0f});
    return links;
}

/// @return the links' poses after a second of swinging (the world steps with whatever else it holds)
std::vector<Pose> swing(PhysicsWorld& world, const std::vector<BodyId>& links) {
    for (int step = 0; step < 50; ++step)
        world.step(kJointStep);
    std::vector<Pose> poses;
    for (const BodyId link : links)
        poses.push_back(world.pose(link));
    return poses;
}

TEST(Joints, AnIslandIsSolvedWithTheMostPassesItsBodiesAskFor) {
    const std::vector<int> byDefault(6, 0);
    const std::vector<int> fewer(6, 2);
    const std::vector<int> mixed{2, 2, 2, 0, 2, 2};
    PhysicsWorld alone;
    const auto reference = swing(alone, hangChain(alone, 0.0f, byDefault));
    PhysicsWorld few;
    const auto loose = swing(few, hangChain(few, 0.0f, fewer));
    EXPECT_NE(loose, reference) << "two passes instead of ten";
    PhysicsWorld oneAsksForAll;
    EXPECT_EQ(swing(oneAsksForAll, hangChain(oneAsksForAll, 0.0f, mixed)), reference)
        << "one link at the world's count";

    // Two chains far apart in one world are two islands, each solved by its own count, exactly as alone.
    PhysicsWorld both;
    const auto tight = hangChain(both, 0.0f, byDefault);
    const auto slack = hangChain(both, 30.0f, fewer);
    swing(both, {});
    PhysicsWorld slackAlone;
    const auto slackReference = swing(slackAlone, hangChain(slackAlone, 30.0f, fewer));
    for (std::size_t i = 0; i < tight.size(); ++i) {
        EXPECT_EQ(both.pose(tight[i]), reference[i]);
        EXPECT_EQ(both.pose(slack[i]), slackReference[i]);
    }

    EXPECT_THROW(alone.setSolverIterations(alone.createBody(BodyDesc{}), -1), PhysicsError);
}

TEST(Joints, BadDescriptionsAreRefused) {
    PhysicsWorld world;
    const BodyId a = test::makeBody(world, BodyKind::Dynamic, at(0.0f));
    const BodyId gone = test::makeBody(world, BodyKind::Dynamic, at(1.0f));
    world.removeBody(gone);
    // clang-format off
    const std::vector<std::pair<const char*, std::function<void(JointDesc&)>>> cases = {
        {"no body",            [](JointDesc& d) { d.body = {}; }},
        {"a removed partner",  [&](JointDesc& d) { d.connectedBody = gone; }},
        {"itself",             [&](JointDesc& d) { d.connectedBody = a; }},
        {"a negative span",    [](JointDesc& d) { d.swing1 = -0.1f; }},
        {"a non-finite twist", [](JointDesc& d) { d.twist = std::numeric_limits<float>::quiet_NaN(); }},
        {"hinge limits crossed", [](JointDesc& d) { d.kind = JointKind::Hinge, d.lowerAngle = 1, d.upperAngle = 0; }},
        {"a zero rotation",    [](JointDesc& d) { d.frame.rotation = glm::quat(0, 0, 0, 0); }},
    };
    // clang-format on
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        JointDesc desc;
        desc.body = a;
        spoil(desc);
        EXPECT_THROW(world.createJoint(desc), PhysicsError);
    }
    EXPECT_EQ(world.jointCount(), 0u);
    EXPECT_THROW(world.removeJoint(JointId{}), PhysicsError);
}

} // namespace engine::physics
