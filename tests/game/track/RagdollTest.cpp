// The shipped passenger: its limbs follow the clips as kinematic bodies on the passengers' layer, and a
// thrown rider is a ragdoll of jointed bodies that tumbles, holds together and comes to rest asleep.

#include "../gameplay/RunFixture.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/components/Animator.h"
#include "engine/animation/components/ClipPlayer.h"
#include "engine/physics/components/CharacterJoint.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/random/Random.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Template.h"
#include "game/track/Doll.h"
#include "game/track/Passenger.h"
#include "game/track/PassengersPicker.h"

using namespace Zemra;
using namespace Zemra::Gameplay::Testing;

namespace {

// Layers used while riding and after a throw. The first collides with nothing in this fixture, and
// the second is reached only through the thrown-passengers mask.
constexpr int kPassengerLayer = 13;
constexpr int kShippedRagdollLayer = 14;

struct RagdollTest : RunFixture {
    PassengersPicker* picker = nullptr;
    // Read when the fixture is constructed, before SetUp changes the global asset root, so that
    // TearDown can put the old one back.
    std::filesystem::path previousRoot = engine::Assets::root();

    void SetUp() override {
        RunFixture::SetUp();
        // Done before spawn loads the passenger template, which brings an Animator and a
        // ClipPlayer with it.
        engine::registerAnimationClasses();
        engine::Assets::setRoot(STICKRUN_ASSETS_DIR);
        std::array<std::string, 32> names;
        names[kGround] = "Ground";
        names[kGround + 1] = "Player";
        names[kGround + 2] = "Stick";
        names[kGround + 3] = "Track";
        names[kPassengerLayer] = "Passenger";
        names[kShippedRagdollLayer] = "Ragdoll";
        // The engine's name table and the physics layer settings are filled separately. Both must
        // give the same name to the same index, so a change to one needs the other.
        engine::Layers::setNames(names);
        auto layers = fixtureLayers();
        layers.setLayerName(kPassengerLayer, "Passenger");
        layers.setLayerName(kShippedRagdollLayer, "Ragdoll");
        // Riding limbs must not push or block anything, so the passenger layer is cut off from all
        // 32 layers, itself included. The ragdoll layer is left out of this loop, as a thrown
        // rider has to land on the road.
        for (int other = 0; other < 32; ++other)
            layers.setCollides(kPassengerLayer, other, false);
        // The edits above were made to a local copy and take effect only once it is handed to the
        // physics world.
        physics.world().setLayers(layers);
        settings->passengers.layer = "Passenger";
        settings->passengers.thrownPassengers = engine::LayerMask{1u << kShippedRagdollLayer};
        // Y is at least 3, so every throw goes upwards, which the height check in throwAndWatch
        // relies on.
        settings->passengers.kickOutMinForce = {-2, 3, 1};
        settings->passengers.kickOutMaxForce = {2, 5, 3};
        picker = &world.createObject("picker").addComponent<PassengersPicker>();
    }
    void TearDown() override {
        engine::Assets::setRoot(previousRoot);
        RunFixture::TearDown();
    }
    Passenger& spawn(glm::vec3 at) {
        auto asset = engine::Template::load("templates/Passenger");
        engine::SceneObject* o = asset->instantiate(nullptr, at);
        EXPECT_NE(o, nullptr);
        return *o->getComponent<Passenger>();
    }
    // Searches from the model down, which leaves out the passenger's own root body. The hips are
    // expected first in the list.
    static std::vector<engine::Rigidbody*> limbs(Passenger& p) {
        return p._connectedModel->gameObject().getComponentsInChildren<engine::Rigidbody>(true);
    }
    // The order matters: the i-th joint here is matched with the i-th stored anchor in largestGap,
    // so the limbs must not be rearranged between the two calls.
    static std::vector<engine::Joint*> joints(Passenger& p) {
        return p._connectedModel->gameObject().getComponentsInChildren<engine::Joint>(true);
    }
    /// @return the largest distance between the two sides of any joint of the passenger, in metres
    static float largestGap(Passenger& p, const std::vector<glm::vec3>& onConnected) {
        // Both ends of a joint are brought to world space and compared. If the limb's own anchor
        // is at X 0 and the connected body's matching point at X 0.03, the gap is 0.03 m; a joint
        // that holds perfectly gives 0. The stored points must come from anchorsOnConnected for
        // the same passenger.
        float gap = 0.0f;
        const auto all = joints(p);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const engine::Joint& j = *all[i];
            const glm::vec3 own = j.transform().transformPoint(j.anchor);
            const glm::vec3 other = j.connectedBody->transform().transformPoint(onConnected[i]);
            gap = std::max(gap, glm::length(own - other));
        }
        return gap;
    }
    /// Each joint's anchor in its connected body's space, as the pose is now.
    static std::vector<glm::vec3> anchorsOnConnected(Passenger& p) {
        // By construction the gap is zero at the moment of this call, so it has to run while the
        // limbs are still in a sound pose, before the throw.
        std::vector<glm::vec3> result;
        for (engine::Joint* j : joints(p))
            result.push_back(j->connectedBody->transform().inverseTransformPoint(
                j->transform().transformPoint(j->anchor)));
        return result;
    }
    /// Throw the rider and follow it: pose kept, a tumble that holds together, sleep, and a wake-up.
    void throwAndWatch(Passenger& p) {
        const auto bodies = limbs(p);
        const auto anchors = anchorsOnConnected(p);
        // Positions in the riding pose, in the same order as the bodies, for comparison right
        // after the throw.
        std::vector<glm::vec3> before;
        for (engine::Rigidbody* b : bodies)
            before.push_back(b->transform().position());

        picker->Throw(p);
        for (engine::Rigidbody* b : bodies) {
            EXPECT_FALSE(b->isKinematic) << b->gameObject().name();
            // The throw itself moves the limbs to the ragdoll layer; switching the model with
            // IsDoll alone does not.
            EXPECT_EQ(b->gameObject().layer(), kShippedRagdollLayer) << b->gameObject().name();
        }
        // In one frame of 1/60 s a limb would need 12 m/s to cover 0.2 m, so a larger shift means
        // that the pose jumped and did not merely start to move.
        frames(1);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            EXPECT_LT(glm::length(bodies[i]->transform().position() - before[i]), 0.2f)
                << bodies[i]->gameObject().name() << ": the throw starts from the riding pose";

        // It flies off, turning, and every joint holds its two limbs together on the way.
        engine::Rigidbody& hips = *bodies.front();
        // The checks on height and turning below are meant for the hips, so the test stops if the
        // first body is another limb.
        ASSERT_EQ(hips.gameObject().name(), "Hips");
        float highest = 0.0f, gap = 0.0f, turned = 0.0f;
        const glm::quat start = hips.transform().rotation();
        // 90 frames are 1.5 s of flight. The largest values are kept, so a peak between the first
        // and last frame still counts.
        for (int i = 0; i < 90; ++i) {
            frames(1);
            highest = std::max(highest, hips.transform().position().y);
            gap = std::max(gap, largestGap(p, anchors));
            // The inverse start rotation times the present one leaves only the turn made since the
            // throw, and its angle is the same measure whatever the axis.
            turned =
                std::max(turned, glm::degrees(glm::angle(glm::inverse(start) * hips.transform().rotation())));
        }
        EXPECT_GT(highest, before.front().y + 0.3f) << "the kick lifts it";
        EXPECT_GT(turned, 30.0f) << "it tumbles";
        EXPECT_LT(gap, 0.15f) << "the joints hold (a hard landing stretches an elbow for a few steps)";

        // It lands on the road and, left lying, falls asleep.
        const auto asleep = [&] {
            for (engine::Rigidbody* b : bodies)
                if (!b->isSleeping()) return false;
            return true;
        };
        // Stops as soon as everything sleeps, so the limit of 600 frames is only reached on
        // failure.
        for (int frame = 0; frame < 60 * 10 && !asleep(); ++frame)
            frames(1);
        EXPECT_TRUE(asleep()) << "every limb sleeps within 10 s";
        EXPECT_GT(hips.transform().position().y, 0.0f) << "on the road, not through it";
        EXPECT_LT(hips.transform().position().y, 0.4f) << "lying down";
        // Much tighter than the 0.15 m allowed in flight, because at rest the joints have had time
        // to pull the limbs together.
        EXPECT_LT(largestGap(p, anchors), 0.03f);

        // A push wakes the whole ragdoll, and it settles again.
        hips.AddForce({0, 3, 0}, engine::ForceMode::Impulse);
        frames(2);
        for (engine::Rigidbody* b : bodies)
            EXPECT_FALSE(b->isSleeping()) << b->gameObject().name();
        for (int frame = 0; frame < 60 * 10 && !asleep(); ++frame)
            frames(1);
        EXPECT_TRUE(asleep());
    }
};

} // namespace

TEST_F(RagdollTest, TheModelSwitchesBetweenAnimatedKinematicLimbsAndASimulatedRagdoll) {
    Passenger& p = spawn({0, 0, 10});
    // Gives the joints time to be created, since each needs both of its bodies to exist.
    frames(3);
    Doll& doll = *p._connectedModel;
    const auto bodies = limbs(p);
    ASSERT_GE(bodies.size(), 8u);
    ASSERT_LE(bodies.size(), 11u);
    // A tree of n limbs needs n - 1 links, so 11 bodies would hang on 10 joints.
    EXPECT_EQ(joints(p).size(), bodies.size() - 1) << "every limb but the hips hangs on a joint";
    int hinges = 0;
    for (engine::Joint* j : joints(p)) {
        // The comparison adds 1 for each joint that is a hinge and 0 for the others.
        hinges += dynamic_cast<engine::HingeJoint*>(j) != nullptr;
        EXPECT_TRUE(j->connectedBody.alive()) << j->gameObject().name();
        EXPECT_TRUE(j->jointId().valid()) << j->gameObject().name() << ": made once both bodies exist";
    }
    EXPECT_EQ(hinges, 4) << "elbows and knees";

    // clang-format off
    struct Step { bool isDoll; bool kinematic; bool animated; };
    // The third step repeats the first, so the switch is shown to work in both directions.
    const Step steps[] = {{false, true, true}, {true, false, false}, {false, true, true}};
    // clang-format on
    for (const Step& s : steps) {
        SCOPED_TRACE(s.isDoll);
        doll.IsDoll(s.isDoll);
        frames(1);
        EXPECT_EQ(doll.getComponent<engine::Animator>()->enabled(), s.animated);
        EXPECT_EQ(doll.getComponent<engine::ClipPlayer>()->enabled(), s.animated);
        for (engine::Rigidbody* b : bodies) {
            EXPECT_EQ(b->isKinematic, s.kinematic) << b->gameObject().name();
            // IsDoll changes how the limbs move but leaves their layer alone, so they stay on the
            // passenger layer in each step.
            EXPECT_EQ(b->gameObject().layer(), kPassengerLayer) << b->gameObject().name();
        }
    }
    // The root keeps its trigger for boarding and its own kinematic body.
    EXPECT_TRUE(p.getComponent<engine::Collider>()->isTrigger);
    EXPECT_TRUE(p.getComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(p.getComponent<engine::Rigidbody>()->isKinematic);
}

TEST_F(RagdollTest, AThrownRiderKeepsItsPoseThenTumblesHeldTogetherAndFallsAsleep) {
    growStick(2);
    // Each seed draws another kick and so another tumble; riders are thrown one after another, 6 m apart.
    const unsigned seeds[] = {1, 5, 8};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(seeds[round]);
        // Seeding before the rider is made and thrown gives each round the same kick on every run.
        engine::Random::seed(seeds[round]);
        // X is 0, 6 and 12, which keeps a new rider away from the ragdolls already lying on the
        // road.
        Passenger& p = spawn({6.0f * round, 0, 10});
        frames(2);
        p.CheckInteraction(*startPiece);
        // The earlier riders have been thrown and are no longer listed, so one rider is expected
        // in each round, not a growing number.
        ASSERT_EQ(picker->Passengers().size(), 1u);
        frames(20); // riding: the limbs follow the riding clip
        throwAndWatch(p);
    }
}
