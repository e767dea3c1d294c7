// Passengers board free pieces, ride in the style of the attempt, and leave as ragdolls.

#include "../gameplay/RunFixture.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/components/Animator.h"
#include "engine/animation/components/ClipPlayer.h"
#include "engine/core/Time.h"
#include "game/core/DataContainer.h"
#include "game/track/Doll.h"
#include "game/track/GuyAnimation.h"
#include "game/track/Obstacle.h"
#include "game/track/Passenger.h"
#include "game/track/PassengersPicker.h"
#include "game/utilities/ZTime.h"

using namespace Zemra;
using namespace Zemra::Gameplay::Testing;

namespace {

// These numbers are slots in the name table filled in SetUp. The thrown layer also goes into the
// settings as the mask 1u << 13, which must lead back to layer 13 on a thrown rider.
constexpr int kRagdollLayer = 12;
constexpr int kThrownLayer = 13;

// One track with a single key is enough, because these tests compare the name of the playing clip
// and never its motion.
engine::AnimationClipRef namedClip(const char* name) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->tracks.push_back({"", {{0, {0, 0, 0}}}, {}, {}});
    return {clip, name};
}

struct PassengersTest : RunFixture {
    PassengersPicker* picker = nullptr;
    engine::AnimationClipRef hand = namedClip("hand"), runClip = namedClip("run"), sitClip = namedClip("sit");

    void SetUp() override {
        // The base fixture comes first, since the lines below already write through its settings
        // and create objects in its world.
        RunFixture::SetUp();
        // The lambda is called on the spot to build the table; the 30 slots it does not fill stay
        // empty strings.
        engine::Layers::setNames([] {
            std::array<std::string, 32> names;
            names[kRagdollLayer] = "Ragdoll";
            names[kThrownLayer] = "Thrown";
            return names;
        }());
        settings->passengers.layer = "Ragdoll";
        settings->passengers.thrownPassengers = engine::LayerMask{1u << kThrownLayer};
        // The two riding styles get turns of 90 and 0 degrees, so the angle alone shows which one
        // was applied.
        settings->passengers.onStickRightRotation = {0, 90, 0};
        settings->passengers.onStickSitRotation = {0, 0, 0};
        // The kick-out range has only negative Z values and the forward range only positive ones.
        // The sign of a limb's Z velocity therefore tells which range a throw used.
        settings->passengers.kickOutMinForce = {-1, 3, -3};
        settings->passengers.kickOutMaxForce = {1, 4, -2};
        settings->passengers.forwardMinForce = {-1, 3, 4};
        settings->passengers.forwardMaxForce = {1, 4, 5};
        settings->obstacles.crashTimeScale = 0.25f;
        settings->obstacles.crashTimeDuration = 0.5f;
        picker = &world.createObject("picker").addComponent<PassengersPicker>();
        // An odd count, so riders run unless a test sets another attempt.
        attempt(1);
    }
    void TearDown() override {
        // The time scale is global, so a test that ends in slow motion would otherwise slow down
        // the tests after it.
        Utilities::ZTime::TimeScale(1.0f);
        RunFixture::TearDown();
    }
    /// Set the level-start counter, whose parity chooses the riding style.
    void attempt(int count) { DataContainer<int>(0).SetValue(count); }

    /// A passenger on the road with a model of two limbs on the ragdoll layer.
    Passenger& passenger(glm::vec3 at) {
        engine::SceneObject& o = world.createObject("passenger");
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>().isTrigger = true;
        o.addComponent<engine::Rigidbody>().isKinematic = true;
        engine::SceneObject& model = world.createObject("model", &o.transform());
        auto& clips = model.addComponent<engine::ClipPlayer>();
        model.addComponent<engine::Animator>();
        auto& animation = model.addComponent<GuyAnimation>();
        animation.clipPlayer = &clips;
        animation.hand = hand;
        animation.run = runClip;
        animation.sit = sitClip;
        // The offsets differ in height, 0.4 against 0.2, so a rider's local Y also reveals its
        // style.
        animation.runOffset = {0, 0.4f, 0};
        animation.sitOffset = {0, 0.2f, 0};
        for (const char* limb : {"body", "head"}) {
            engine::SceneObject& part = world.createObject(limb, &model.transform());
            part.setLayer(kRagdollLayer);
            part.addComponent<engine::SphereCollider>().radius = 0.1f;
            // Made without the kinematic flag; after the first frame the tests expect these bodies
            // to be kinematic, which shows that the passenger's own set-up has switched them.
            part.addComponent<engine::Rigidbody>();
        }
        auto& p = o.addComponent<Passenger>();
        // The model is linked only after the component exists, so the tests run a frame before
        // they let a passenger board.
        p._connectedModel = &model.addComponent<Doll>();
        return p;
    }
    std::string clipOf(Passenger& p) {
        return p._connectedModel->getComponent<engine::ClipPlayer>()->current().name;
    }
    // True when no limb is kinematic. The search starts at the model, so the passenger's own root
    // body, which is kinematic, does not count. A model without bodies would also give true.
    bool ragdoll(Passenger& p) {
        for (auto* b : p._connectedModel->gameObject().getComponentsInChildren<engine::Rigidbody>(true))
            if (b->isKinematic) return false;
        return true;
    }
    // The start piece is only what the passenger touches. Which piece it ends up on is decided by
    // which ones are free, so several passengers can board through the same call.
    void board(Passenger& p) { p.CheckInteraction(*startPiece); }
};

} // namespace

TEST_F(PassengersTest, RidersFillFreePiecesFromThePlayersEndAndAFullStickKicksTheNextForward) {
    growStick(3);
    std::vector<Passenger*> riders;
    for (int i = 0; i < 4; ++i)
        riders.push_back(&passenger({2.0f * i, 0, 10}));
    frames(1);
    EXPECT_EQ(clipOf(*riders[0]), "hand") << "waiting on the road";
    EXPECT_FALSE(ragdoll(*riders[0])) << "animated: the limbs follow as kinematic bodies";
    for (Passenger* p : riders)
        board(*p);
    // An ASSERT, because the parent checks below mean nothing unless exactly three of the four got
    // on.
    ASSERT_EQ(picker->Passengers().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(riders[i]->transform().parent(), &folder->child(i)) << i;
    EXPECT_TRUE(riders[3]->IsKickedOut()) << "a stick of 3 pieces carries 3 riders";
    EXPECT_EQ(clipOf(*riders[3]), "hand") << "kicked forward before riding: no riding clip";
    EXPECT_TRUE(ragdoll(*riders[3]));
    frames(2);
    auto* limb = riders[3]->_connectedModel->gameObject().getComponentInChildren<engine::Rigidbody>(true);
    // The smallest forward push has Z 4 and the kick-out range is below zero, so a value above 3
    // leaves a margin and still rules out the wrong range.
    EXPECT_GT(limb->velocity().z, 3.0f) << "the forward force range pushes it ahead";

    // a rider thrown near the player's end frees the first piece, which the next boarder takes
    picker->Throw(*riders[0]);
    Passenger& late = passenger({0, 0, 12});
    frames(1);
    board(late);
    EXPECT_EQ(late.transform().parent(), &folder->child(0));
}

TEST_F(PassengersTest, TheParityOfTheAttemptChoosesTheRidingStyle) {
    // clang-format off
    struct Case { int attempt; const char* clip; float offsetY; float turnY; };
    // Attempts 1 and 7 are both odd and must look alike, which shows that parity decides and not
    // whether it is the first attempt.
    const Case cases[] = {
        {1, "run", 0.4f, 90.0f},
        {2, "sit", 0.2f, 0.0f},
        {7, "run", 0.4f, 90.0f},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attempt);
        attempt(c.attempt);
        // Riders of earlier cases are still aboard because the scene is kept, so each case needs
        // one more piece for its own rider.
        growStick(folder->childCount() + 1);
        Passenger& p = passenger({0, 0, 10});
        frames(1);
        board(p);
        frames(1);
        EXPECT_EQ(clipOf(p), c.clip);
        EXPECT_NEAR(p.transform().localPosition().y, c.offsetY, 1e-5f);
        EXPECT_NEAR(p.transform().localEulerAngles().y, c.turnY, 1e-3f);
    }
}

TEST_F(PassengersTest, APieceThatBreaksOffThrowsItsRiderOffOnTheThrownLayer) {
    growStick(2);
    Passenger& p = passenger({0, 0, 10});
    Passenger& q = passenger({1, 0, 10});
    frames(1);
    board(p);
    board(q);
    // Makes sure that q sits on the far piece, the one that DropLastPiece is about to remove.
    ASSERT_EQ(q.transform().parent(), &folder->child(1));
    player->DropLastPiece(false);
    EXPECT_TRUE(q.IsKickedOut());
    EXPECT_FALSE(p.IsKickedOut()) << "only the rider of the far piece";
    ASSERT_EQ(picker->Passengers().size(), 1u);
    // The settings hold a mask, not an index: 1u << 13 has to be turned back into layer 13.
    EXPECT_EQ(q.gameObject().layer(), kThrownLayer);
    EXPECT_EQ(q.getComponent<engine::Rigidbody>(), nullptr) << "its own body is removed";
    EXPECT_FALSE(q.getComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(ragdoll(q));
    // A clip that went on playing would write its poses over the limbs that the physics now moves.
    EXPECT_FALSE(q._connectedModel->getComponent<engine::ClipPlayer>()->enabled());
    frames(2);
    auto* limb = q._connectedModel->gameObject().getComponentInChildren<engine::Rigidbody>(true);
    // The kick-out Z lies between -3 and -2, so a value below -1 allows for some loss over two
    // frames.
    EXPECT_LT(limb->velocity().z, -1.0f) << "the kick-out force range";
}

// Frames here last 1/60 s of real time. With a scale of 0.25, a delay of 0.5 s counted in scaled
// time would take 2 s, or 120 frames; the test expects it to end between frame 27 and frame 31.
TEST_F(PassengersTest, AnObstacleThrowsARiderOnceWithSlowMotionTimedInRealTime) {
    growStick(1);
    Passenger& p = passenger({0, 0, 10});
    frames(1);
    board(p);
    auto& obstacle = world.createObject("obstacle").addComponent<Environment::Obstacle>();
    obstacle.Check(p.gameObject());
    EXPECT_TRUE(p.IsKickedOut());
    EXPECT_TRUE(picker->Passengers().empty());
    EXPECT_FLOAT_EQ(Utilities::ZTime::TimeScale(), 0.25f);
    // The physics step shrinks with the scale, 0.25 * 0.02 = 0.005 s, so the simulation keeps the
    // same number of steps per frame.
    EXPECT_FLOAT_EQ(engine::Time::physicsStep(), 0.25f * 0.02f);
    obstacle.Check(p.gameObject());       // touched again: already thrown, the clock is not changed again
    world.destroy(obstacle.gameObject()); // the slow motion still ends
    frames(27);                           // 0.45 s of real time
    EXPECT_FLOAT_EQ(Utilities::ZTime::TimeScale(), 0.25f);
    // 27 + 4 = 31 frames make about 0.52 s, just past the set duration.
    frames(4); // past 0.5 s of real time
    EXPECT_FLOAT_EQ(Utilities::ZTime::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::physicsStep(), 0.02f);

    // a passenger that never boarded is still knocked away
    Passenger& stranger = passenger({3, 0, 20});
    frames(1);
    world.createObject("wall").addComponent<Environment::Obstacle>().Check(stranger.gameObject());
    EXPECT_TRUE(stranger.IsKickedOut());
}

TEST_F(PassengersTest, AMaskWithoutALayerKeepsTheLayerAndSaysSo) {
    engine::SceneObject& o = world.createObject("thing");
    engine::SceneObject& child = world.createObject("child", &o.transform());
    o.setLayer(3);
    // Created before the call so that the message is caught.
    engine::LogCapture log;
    Passenger::SetLayerRecursively(&o, engine::LayerMask{0});
    EXPECT_EQ(o.layer(), 3);
    EXPECT_TRUE(log.contains("names no layer"));
    // Called on the parent but checked on the child, so this also covers the walk down the
    // hierarchy.
    Passenger::SetLayerRecursively(&o, engine::LayerMask{0x80000000u});
    EXPECT_EQ(child.layer(), 31) << "the highest bit is layer 31";
    // No expectation follows: the call passes if it returns on a null object without crashing.
    Passenger::SetLayerRecursively(nullptr, engine::LayerMask{1});
}
