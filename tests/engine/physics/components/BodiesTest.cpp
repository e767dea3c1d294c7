// Colliders and bodies as components: who hears a contact, when, and how bodies follow transforms.

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/Rigidbody.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// Records every contact callback as "<object>:<kind>:<other>".
class Ear : public Component {
  public:
    static inline std::vector<std::string> heard;
    void onTriggerEnter(Collider& o) override { note("TriggerEnter", o); }
    void onTriggerStay(Collider& o) override { note("TriggerStay", o); }
    void onTriggerExit(Collider& o) override { note("TriggerExit", o); }
    void onCollisionEnter(const Collision& c) override { note("CollisionEnter", *c.collider); }
    void onCollisionExit(const Collision& c) override { note("CollisionExit", *c.collider); }
    void note(const char* kind, Collider& other) {
        heard.push_back(gameObject().name() + ":" + kind + ":" + other.gameObject().name());
    }
};

/// Removes its object on the first trigger enter.
class SelfRemover : public Component {
  public:
    void onTriggerEnter(Collider&) override { World::current().destroy(gameObject()); }
};

struct BodiesTest : ::testing::Test {
    void SetUp() override {
        Log::setTerminalEcho(false);
        Ear::heard.clear();
        world.addSystem(&physics);
    }
    SceneObject& box(const std::string& name, glm::vec3 at, bool trigger, Transform* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.transform().setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.isTrigger = trigger;
        o.addComponent<Ear>();
        return o;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(0.02f);
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(Ear::heard.begin(), Ear::heard.end(), entry));
    }
    World world;
    PhysicsSystem physics{physics::LayerSettings()};
};

} // namespace

TEST_F(BodiesTest, BothPartiesAndTheAncestorBodyHearATrigger) {
    SceneObject& player = world.createObject("player");
    player.addComponent<Ear>();
    player.addComponent<Rigidbody>().isKinematic = true;
    SceneObject& piece = box("piece", {0, 0, 0}, false, &player.transform());
    (void)piece;
    box("zone", {0, 0, 5}, true);
    steps(2);
    EXPECT_TRUE(Ear::heard.empty()) << "no overlap yet";
    player.transform().setPosition({0, 0, 5});
    steps(1);
    EXPECT_EQ(count("piece:TriggerEnter:zone"), 1);
    EXPECT_EQ(count("zone:TriggerEnter:piece"), 1);
    EXPECT_EQ(count("player:TriggerEnter:zone"), 1) << "the ancestor's body hears its child's contacts";
    EXPECT_EQ(count("piece:TriggerStay:zone"), 1) << "stay comes with enter";
    steps(3);
    EXPECT_EQ(count("zone:TriggerStay:piece"), 4);
    player.transform().setPosition({0, 0, 20});
    steps(1);
    EXPECT_EQ(count("piece:TriggerExit:zone"), 1);
    EXPECT_EQ(count("zone:TriggerExit:piece"), 1);
}

TEST_F(BodiesTest, StaticPairsAreSilentAndLayersFilter) {
    box("a", {0, 0, 0}, true);
    box("b", {0, 0, 0.5f}, false);
    steps(2);
    EXPECT_TRUE(Ear::heard.empty()) << "two colliders without bodies never report";

    physics::LayerSettings layers;
    layers.setCollides(0, 8, false);
    World w2;
    PhysicsSystem p2(layers);
    w2.addSystem(&p2);
    SceneObject& mover = w2.createObject("mover");
    mover.setLayer(8);
    mover.addComponent<BoxCollider>();
    mover.addComponent<Rigidbody>().isKinematic = true;
    mover.addComponent<Ear>();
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
    mover.addComponent<SelfRemover>();
    mover.addComponent<Ear>();
    box("zone", {0, 0, 0}, true);
    steps(1);
    EXPECT_EQ(count("mover:TriggerEnter:zone"), 0) << "removed by the component before it";
    EXPECT_EQ(count("zone:TriggerEnter:mover"), 0);
    steps(2);
    EXPECT_EQ(count("zone:TriggerExit:mover"), 0) << "a removed party is gone for everyone";
}

TEST_F(BodiesTest, DynamicBodiesFallAndKinematicOnesFollowTheirTransform) {
    SceneObject& ground = world.createObject("ground");
    ground.addComponent<BoxCollider>().size = {10, 1, 10};
    ground.addComponent<Ear>();
    SceneObject& crate = box("crate", {0, 3, 0}, false);
    auto& rb = crate.addComponent<Rigidbody>();
    steps(100);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f) << "rests on the ground";
    EXPECT_EQ(count("crate:CollisionEnter:ground"), 1);
    EXPECT_EQ(count("ground:CollisionEnter:crate"), 1);
    rb.setKinematic(true);
    crate.transform().setPosition({0, 5, 0});
    steps(10);
    EXPECT_NEAR(crate.transform().position().y, 5.0f, 1e-4f)
        << "a kinematic body stays where its transform is";
    rb.setKinematic(false);
    rb.AddForce({0, 0, 0}, ForceMode::Force);
    rb.AddForce({0, 0, 2}, ForceMode::Impulse);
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
    auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &near);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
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
    LogCapture log;
    // Each position is finite; the child's place in the world (6e38) is not.
    SceneObject& far = world.createObject("Far");
    far.transform().setPosition({3e38f, 0, 0});
    SceneObject& huge = world.createObject("Huge", &far.transform());
    huge.transform().setLocalPosition({3e38f, 0, 0});
    huge.addComponent<BoxCollider>();
    huge.addComponent<Rigidbody>();
    SceneObject& faller = world.createObject("Faller");
    faller.addComponent<SphereCollider>();
    faller.addComponent<Rigidbody>();
    EXPECT_NO_THROW(steps(25));
    EXPECT_LT(faller.transform().position().y, -0.5f) << "the other body still falls";
    int reports = 0;
    for (const auto& e : log.of(LogLevel::Error))
        reports += e.message.find("of \"Huge\": ") != std::string::npos;
    EXPECT_GE(reports, 1) << "the error names the object";
    EXPECT_LE(reports, 2) << "once per component, not every step";
}
