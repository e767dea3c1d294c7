// Colliders and bodies as components: who hears a contact, when, and how bodies follow transforms.

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/components/CharacterJoint.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/Rigidbody.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// Records every contact callback as "<object>:<kind>:<other>".
class Ear : public Component {
  public:
    // Shared by all ears in all worlds, so it outlives a test. SetUp() empties it, and tests that
    // run several scenes empty it again in between.
    static inline std::vector<std::string> heard;
    void onTriggerEnter(Collider& o) override { note("TriggerEnter", o); }
    void onTriggerStay(Collider& o) override { note("TriggerStay", o); }
    // Exits take a pointer where enters and stays take a reference, because the other party may be
    // gone by the time a contact ends.
    void onTriggerExit(Collider* o) override { note("TriggerExit", o); }
    // Collision stays are not recorded, so the solid cases can be judged by enter and exit alone.
    void onCollisionEnter(const Collision& c) override { note("CollisionEnter", c.collider); }
    void onCollisionExit(const Collision& c) override { note("CollisionExit", c.collider); }
    void note(const char* kind, Collider& other) { note(kind, &other); }
    // The first name is that of the object carrying this ear. An ear on an ancestor therefore logs
    // the ancestor's name, even though the touching collider belongs to a child. A null partner is
    // written as "(removed)".
    void note(const char* kind, Collider* other) {
        heard.push_back(gameObject().name() + ":" + kind + ":" +
                        (other ? other->gameObject().name() : std::string("(removed)")));
    }
};

/// Removes its object on the first trigger enter.
class SelfRemover : public Component {
  public:
    // Destroys the object in the middle of the dispatch, while other components on it and the
    // other party are still waiting for the same event.
    void onTriggerEnter(Collider&) override { World::current().destroy(gameObject()); }
};

struct BodiesTest : ::testing::Test {
    void SetUp() override {
        Log::setTerminalEcho(false);
        Ear::heard.clear();
        world.addSystem(&physics);
    }
    // Places an object with an ear and a collider of the default size, a 1 m cube. It adds no
    // Rigidbody, so the box is static unless an ancestor in parent has a body or the caller adds
    // one.
    SceneObject& box(const std::string& name, glm::vec3 at, bool trigger, Transform* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.transform().setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.isTrigger = trigger;
        o.addComponent<Ear>();
        return o;
    }
    // A frame of 0.02 s amounts to one physics step here, which lets the tests count stays: one
    // frame and then three more give four.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(0.02f);
    }
    // Matches whole entries, so a test can tell "exactly once" from "at least once".
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(Ear::heard.begin(), Ear::heard.end(), entry));
    }
    World world;
    PhysicsSystem physics{physics::LayerSettings()};
};

} // namespace

TEST_F(BodiesTest, BothPartiesAndTheAncestorBodyHearATrigger) {
    // The player has a body and an ear but no collider; whatever it hears comes through the piece
    // below it.
    SceneObject& player = world.createObject("player");
    player.addComponent<Ear>();
    player.addComponent<Rigidbody>().isKinematic = true;
    SceneObject& piece = box("piece", {0, 0, 0}, false, &player.transform());
    (void)piece;
    box("zone", {0, 0, 5}, true);
    steps(2);
    EXPECT_TRUE(Ear::heard.empty()) << "no overlap yet";
    // Moves the ancestor alone. The piece follows through the hierarchy and ends up in the middle
    // of the zone.
    player.transform().setPosition({0, 0, 5});
    steps(1);
    EXPECT_EQ(count("piece:TriggerEnter:zone"), 1);
    EXPECT_EQ(count("zone:TriggerEnter:piece"), 1);
    EXPECT_EQ(count("player:TriggerEnter:zone"), 1) << "the ancestor's body hears its child's contacts";
    EXPECT_EQ(count("piece:TriggerStay:zone"), 1) << "stay comes with enter";
    steps(3);
    // One stay came with the enter and three came from the further frames.
    EXPECT_EQ(count("zone:TriggerStay:piece"), 4);
    player.transform().setPosition({0, 0, 20});
    steps(1);
    EXPECT_EQ(count("piece:TriggerExit:zone"), 1);
    EXPECT_EQ(count("zone:TriggerExit:piece"), 1);
}

TEST_F(BodiesTest, StaticPairsAreSilentAndLayersFilter) {
    // The boxes overlap by half a metre and one is a trigger, so the missing bodies are the reason
    // for the silence.
    box("a", {0, 0, 0}, true);
    box("b", {0, 0, 0.5f}, false);
    steps(2);
    EXPECT_TRUE(Ear::heard.empty()) << "two colliders without bodies never report";

    physics::LayerSettings layers;
    layers.setCollides(0, 8, false);
    // Layer settings are handed to the system at construction, so other settings need a second
    // system and a world of its own.
    World w2;
    PhysicsSystem p2(layers);
    w2.addSystem(&p2);
    SceneObject& mover = w2.createObject("mover");
    mover.setLayer(8);
    mover.addComponent<BoxCollider>();
    mover.addComponent<Rigidbody>().isKinematic = true;
    mover.addComponent<Ear>();
    // Both objects stand at the origin and the mover has a body, which would be enough for a
    // trigger contact if the layers allowed it.
    SceneObject& zone = w2.createObject("zone");
    zone.addComponent<BoxCollider>().isTrigger = true;
    Ear::heard.clear();
    w2.frame(0.02f);
    EXPECT_TRUE(Ear::heard.empty()) << "layers 0 and 8 do not collide";
}

TEST_F(BodiesTest, ARemovedPartyHearsNothingMoreInThatStep) {
    SceneObject& mover = world.createObject("mover");
    mover.addComponent<Rigidbody>().isKinematic = true;
    mover.addComponent<BoxCollider>();
    // Added before the ear on purpose: callbacks reach components in this order, so the object is
    // already destroyed when the ear's turn comes.
    mover.addComponent<SelfRemover>();
    mover.addComponent<Ear>();
    box("zone", {0, 0, 0}, true);
    steps(1);
    EXPECT_EQ(count("mover:TriggerEnter:zone"), 0) << "removed by the component before it";
    // The mover's side is served first, and its removal also cancels the enter that was still due
    // to the zone.
    EXPECT_EQ(count("zone:TriggerEnter:mover"), 0);
    steps(2);
    EXPECT_EQ(count("zone:TriggerExit:mover"), 0) << "a removed party is never handed to anyone";
    // The zone gets an exit although it never heard an enter, so a handler cannot count on the two
    // coming in pairs.
    EXPECT_EQ(count("zone:TriggerExit:(removed)"), 1) << "the survivor hears the contact end";
}

TEST_F(BodiesTest, AContactWhosePartnerIsRemovedEndsWithAnExitForTheSurvivor) {
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        Ear::heard.clear();
        SceneObject& player = world.createObject("player");
        player.addComponent<Rigidbody>().isKinematic = true;
        player.addComponent<Ear>();
        box("piece", {0, 0, 0}, false, &player.transform());
        // Centred 0.5 m from the piece, so the two 1 m boxes overlap by half; the flag decides
        // whether that counts as a trigger or a solid contact.
        SceneObject& zone = box("zone", {0, 0, 0.5f}, trigger);
        steps(2);
        const std::string kind = trigger ? "Trigger" : "Collision";
        ASSERT_EQ(count("piece:" + kind + "Enter:zone"), 1);
        world.destroy(zone);
        // Three frames rather than one, so that an exit repeated in later steps would push the
        // counts below past 1.
        steps(3);
        EXPECT_EQ(count("piece:" + kind + "Exit:(removed)"), 1) << "once, with an empty other party";
        EXPECT_EQ(count("player:" + kind + "Exit:(removed)"), 1) << "and to the ancestor's body";
        EXPECT_EQ(count("zone:" + kind + "Exit:piece"), 0);
        // Both rounds share one world and reuse the same names. The player goes, and a step runs,
        // before the second round builds its own.
        world.destroy(player);
        steps(1);
    }
}

namespace {

/// Runs along +Z at 8 m/s, in its frame tick or its physics tick.
class Runner : public Component {
  public:
    bool inPhysicsTick = false;
    void update() override {
        if (!inPhysicsTick) run();
    }
    void fixedUpdate() override {
        if (inPhysicsTick) run();
    }
    // The same line serves both ticks, so it relies on Time::deltaTime() giving the length of the
    // tick it is called from; otherwise the two modes would run at different speeds.
    void run() { transform().translate({0, 0, 8.0f * Time::deltaTime()}); }
};

} // namespace

// The set and the order of touched pieces must not depend on the frame rate, nor on which tick
// moves the body. A long frame's movement must not be taken as one jump, or pieces would be passed
// without contact.
TEST_F(BodiesTest, AKinematicBodyTouchesTheSameThingsWhateverTheFrameTime) {
    // A 0.45 m long stick and 0.3 m pieces: at 0.1 s a frame the stick travels 0.8 m, more than the
    // 0.75 m over which it overlaps a piece. Every other piece lies off its path.
    const auto picks = [](float frameTime, bool inPhysicsTick) {
        World w;
        PhysicsSystem p{physics::LayerSettings()};
        w.addSystem(&p);
        Ear::heard.clear();
        SceneObject& stick = w.createObject("stick");
        stick.addComponent<Rigidbody>().isKinematic = true;
        stick.addComponent<BoxCollider>().size = {0.3f, 0.3f, 0.45f};
        stick.addComponent<Runner>().inPhysicsTick = inPhysicsTick;
        stick.addComponent<Ear>();
        // Even pieces lie on the path, 0.74 m apart. Odd ones sit 0.5 m aside, more than the 0.15
        // + 0.15 m the two half widths cover, so they are never touched.
        for (int i = 0; i < 24; ++i) {
            SceneObject& piece = w.createObject("piece" + std::to_string(i));
            piece.transform().setPosition(
                {i % 2 == 0 ? 0.0f : 0.5f, 0, 1.0f + 0.37f * static_cast<float>(i)});
            auto& c = piece.addComponent<BoxCollider>();
            c.size = glm::vec3(0.3f);
            c.isTrigger = true;
        }
        // At 8 m/s, 1.6 s carry the stick about 12.8 m, well past the last piece on its path at 1
        // + 0.37 * 22 = 9.14 m.
        for (float t = 0; t < 1.6f; t += frameTime)
            w.frame(frameTime);
        std::vector<std::string> entered;
        for (const auto& h : Ear::heard)
            if (h.starts_with("stick:TriggerEnter:")) entered.push_back(h);
        return entered;
    };
    std::vector<std::string> onPath;
    for (int i = 0; i < 24; i += 2)
        onPath.push_back("stick:TriggerEnter:piece" + std::to_string(i));
    // clang-format off
    struct Case { float frameTime; bool inPhysicsTick; };
    // Each frame time runs once with movement in update() and once in fixedUpdate(); 0.1 s is the
    // length at which a single jump could miss a piece.
    const Case cases[] = {{1.0f / 60, false}, {0.05f, false}, {0.1f, false},
                          {1.0f / 60, true},  {0.05f, true},  {0.1f, true}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "frame " << c.frameTime << (c.inPhysicsTick ? " physics tick" : ""));
        EXPECT_EQ(picks(c.frameTime, c.inPhysicsTick), onPath);
    }
}

TEST_F(BodiesTest, ChangedColliderFieldsReachTheWorld) {
    SceneObject& wall = world.createObject("wall");
    wall.transform().setPosition({0, 0, 5});
    auto& c = wall.addComponent<BoxCollider>();
    steps(1);
    // Measures from the origin along +Z, seeing layers 0 and 3, and turns a miss into -1 so that
    // one number covers both outcomes. Each change below is followed by a frame before it is
    // measured.
    const auto distance = [] {
        auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask{1u << 3 | 1u});
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 4.5f, 1e-3f);
    // The box now reaches 1.5 m either side of z = 5, so its near face is at 3.5.
    c.size = {1, 1, 3};
    steps(1);
    EXPECT_NEAR(distance(), 3.5f, 1e-3f) << "size";
    // Shifts the middle to z = 6 while the object stays at 5: 6 - 1.5 = 4.5.
    c.center = {0, 0, 1};
    steps(1);
    EXPECT_NEAR(distance(), 4.5f, 1e-3f) << "center";
    // Scale acts on the centre offset as well as the size: the middle moves to 5 + 1 * 2 = 7 and
    // the half length grows to 3, which puts the near face at 4.
    wall.transform().setLocalScale({1, 1, 2});
    steps(1);
    EXPECT_NEAR(distance(), 4.0f, 1e-3f) << "scale: the box is 6 m long around z = 7";
    c.isTrigger = true;
    steps(1);
    EXPECT_FLOAT_EQ(distance(), -1.0f) << "trigger";
    c.isTrigger = false;
    wall.setLayer(5);
    steps(1);
    EXPECT_FLOAT_EQ(distance(), -1.0f) << "layer 5 is not in the mask";
    // Layer 3 is in the mask, so the hit returns at the same distance as before; neither the
    // trigger nor the layer change disturbed the shape.
    wall.setLayer(3);
    steps(1);
    EXPECT_NEAR(distance(), 4.0f, 1e-3f);
}

TEST_F(BodiesTest, DynamicBodiesFallAndKinematicOnesFollowTheirTransform) {
    SceneObject& ground = world.createObject("ground");
    ground.addComponent<BoxCollider>().size = {10, 1, 10};
    ground.addComponent<Ear>();
    SceneObject& crate = box("crate", {0, 3, 0}, false);
    auto& rb = crate.addComponent<Rigidbody>();
    // Two seconds, enough for the crate to drop 2 m and settle. The ground's top is at 0.5 and the
    // crate's half height is 0.5, hence 1.0.
    steps(100);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f) << "rests on the ground";
    EXPECT_EQ(count("crate:CollisionEnter:ground"), 1);
    EXPECT_EQ(count("ground:CollisionEnter:crate"), 1);
    // From here the transform leads and the body follows, so the crate can be lifted to y = 5 and
    // must not sink in ten frames.
    rb.setKinematic(true);
    crate.transform().setPosition({0, 5, 0});
    steps(10);
    EXPECT_NEAR(crate.transform().position().y, 5.0f, 1e-4f)
        << "a kinematic body stays where its transform is";
    rb.setKinematic(false);
    // A zero force has to be accepted without changing anything; the velocity checked below comes
    // from the impulse alone.
    rb.AddForce({0, 0, 0}, ForceMode::Force);
    rb.AddForce({0, 0, 2}, ForceMode::Impulse);
    // Read without a frame in between, so the impulse has to show in the velocity at once: 2 / 1
    // kg = 2 m/s.
    EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-4f) << "an impulse of 2 on 1 kg";
}

TEST_F(BodiesTest, RaysHitTheClosestColliderOfTheMask) {
    SceneObject& near = world.createObject("near");
    near.transform().setPosition({0, 0, 5});
    near.setLayer(3);
    near.addComponent<BoxCollider>();
    SceneObject& far = world.createObject("far");
    far.transform().setPosition({0, 0, 10});
    far.setLayer(4);
    far.addComponent<BoxCollider>();
    steps(1);
    // With no mask given, both layers are visible and the nearer box wins, its front face at 5 -
    // 0.5 = 4.5.
    auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &near);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    // Masking out the near box lets the ray pass through it to the far one.
    hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask{1u << 4});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &far);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask{1u << 7}));
    far.getComponent<BoxCollider>()->setEnabled(false);
    steps(1);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask{1u << 4}))
        << "disabled colliders are not hit";
}

TEST_F(BodiesTest, APoseThePhysicsWorldRefusesIsLoggedAgainstItsComponentAndPlayGoesOn) {
    // Set up before the scene so that errors logged during the frames are collected.
    LogCapture log;
    // Each position is finite; the child's place in the world (6e38) is not.
    SceneObject& far = world.createObject("Far");
    far.transform().setPosition({3e38f, 0, 0});
    SceneObject& huge = world.createObject("Huge", &far.transform());
    // The sum passes the largest float, about 3.4e38, so the world position becomes infinite
    // although both local values are valid.
    huge.transform().setLocalPosition({3e38f, 0, 0});
    huge.addComponent<BoxCollider>();
    huge.addComponent<Rigidbody>();
    // A healthy body in the same world, there to show that one refused pose does not stop the step
    // for the others.
    SceneObject& faller = world.createObject("Faller");
    faller.addComponent<SphereCollider>();
    faller.addComponent<Rigidbody>();
    EXPECT_NO_THROW(steps(25));
    EXPECT_LT(faller.transform().position().y, -0.5f) << "the other body still falls";
    int reports = 0;
    // Adds 1 for each error whose text names the object; the comparison's bool converts to 0 or 1.
    for (const auto& e : log.of(LogLevel::Error))
        reports += e.message.find("of \"Huge\": ") != std::string::npos;
    EXPECT_GE(reports, 1) << "the error names the object";
    // The object has a collider and a body, so two reports is the most that once per component
    // allows. Reporting on each of the 25 frames would give far more.
    EXPECT_LE(reports, 2) << "once per component, not every step";
}

TEST_F(BodiesTest, JointComponentsHoldTheirBodiesFromTheRestPoseAndGoWithThem) {
    LogCapture log;
    // A kinematic shoulder with an upper arm on a cone-twist and a forearm on a hinge, all hanging down.
    SceneObject& shoulder = world.createObject("Shoulder");
    shoulder.transform().setPosition({0, 3, 0});
    shoulder.addComponent<SphereCollider>().radius = 0.1f;
    auto& top = shoulder.addComponent<Rigidbody>();
    top.isKinematic = true;
    SceneObject& arm = world.createObject("Arm", &shoulder.transform());
    // Puts the arm's middle at y = 2.7. Its anchor, 0.3 up, falls on the shoulder's centre at y =
    // 3, so the joint starts without any error to correct.
    arm.transform().setLocalPosition({0, -0.3f, 0});
    arm.addComponent<CapsuleCollider>().radius = 0.05f;
    arm.getComponent<CapsuleCollider>()->height = 0.5f;
    auto& upper = arm.addComponent<Rigidbody>();
    upper.isKinematic = true;
    auto& cone = arm.addComponent<CharacterJoint>();
    cone.connectedBody = &top;
    cone.anchor = {0, 0.3f, 0};
    // Points along the hanging arm, so the swing limits are measured from straight down.
    cone.axis = {0, -1, 0};
    cone.swing1Limit = cone.swing2Limit = 30.0f;
    SceneObject& forearm = world.createObject("Forearm", &arm.transform());
    // The forearm's middle is at y = 2.1 and its anchor at 2.4, which is also the lower end of the
    // arm 0.3 below its middle.
    forearm.transform().setLocalPosition({0, -0.6f, 0});
    forearm.addComponent<CapsuleCollider>().radius = 0.05f;
    forearm.getComponent<CapsuleCollider>()->height = 0.5f;
    auto& lower = forearm.addComponent<Rigidbody>();
    lower.isKinematic = true;
    auto& elbow = forearm.addComponent<HingeJoint>();
    elbow.connectedBody = &upper;
    elbow.anchor = {0, 0.3f, 0};
    // The range ends at 0, the rest pose, so the elbow can bend one way only.
    elbow.minAngle = -120.0f;
    elbow.maxAngle = 0.0f;
    SceneObject& loose = world.createObject("No body");
    // This object has no Rigidbody, so its joint has nothing to hold. It accounts for the single
    // error expected after two frames.
    loose.addComponent<HingeJoint>();
    steps(2);
    ASSERT_TRUE(cone.jointId().valid());
    ASSERT_TRUE(elbow.jointId().valid());
    EXPECT_FALSE(physics.world().isJointActive(cone.jointId())) << "both kinematic: the joint waits";
    EXPECT_EQ(log.of(LogLevel::Error).size(), 1u) << "a joint without a body says so once";

    // Let the limbs go with a push forward: they swing, the anchors hold, the limits hold.
    const glm::vec3 wrist = forearm.transform().transformPoint({0, -0.3f, 0});
    upper.setKinematic(false);
    lower.setKinematic(false);
    steps(1);
    // One step of falling moves the wrist very little; a larger jump would mean the bodies did not
    // start from where their transforms were.
    EXPECT_LT(glm::length(forearm.transform().transformPoint({0, -0.3f, 0}) - wrist), 0.05f)
        << "the switch keeps the pose";
    lower.AddForce({0, 0, 2}, ForceMode::Impulse);
    float swing = 0.0f, bend = 0.0f, gap = 0.0f;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        const glm::vec3 down = arm.transform().rotation() * glm::vec3(0, -1, 0);
        // Angle between the arm and straight down: hanging gives down.y = -1 and acos(1) = 0. The
        // clamp matters because rounding can push the value just past 1, where acos returns NaN.
        swing = std::max(swing, glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
        // Bending is negative here, so the strongest bend is the minimum.
        bend = std::min(bend, elbow.angle());
        // Distance from the arm's anchor to the shoulder, which is kinematic and stays at (0, 3,
        // 0); it shows how far the joint gives way under load.
        gap = std::max(gap, glm::length(arm.transform().transformPoint({0, 0.3f, 0}) - glm::vec3(0, 3, 0)));
    }
    // Proves that the arm moved at all, since a motionless one would pass the limit checks. Those
    // allow 6 degrees beyond the set 30 and 120.
    EXPECT_GT(swing, 10.0f) << "it swings";
    EXPECT_LT(swing, 36.0f) << "within the cone";
    EXPECT_GT(bend, -126.0f) << "within the hinge";
    EXPECT_LT(gap, 0.05f) << "the shoulder holds";

    // Removing the upper arm's body takes both of its joints; the forearm falls free.
    world.destroy(upper);
    steps(1);
    // The cone sits on the arm itself, but the elbow belongs to the forearm and merely names the
    // removed body as its partner. Both must go, or a joint would refer to a dead body.
    EXPECT_FALSE(physics.world().isAlive(cone.jointId()));
    EXPECT_FALSE(physics.world().isAlive(elbow.jointId()));
    const float y = forearm.transform().position().y;
    // The forearm is still a child of the arm in the hierarchy; falling shows that its own body
    // moves it, not its parent.
    steps(20);
    EXPECT_LT(forearm.transform().position().y, y - 0.5f);
}
