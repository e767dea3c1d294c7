// One-shot interactors, the finish line, player triggers, type tests and layer indices.

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/gameplay/OnceMultiObjectInteractor.h"
#include "game/gameplay/OnceObjectInteractor.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerCollider.h"
#include "game/track/DoActionOnPlayerEnter.h"
#include "game/track/Finish.h"
#include "game/track/PlayerOnceTouchDetector.h"
#include "game/track/RegisterTrackClasses.h"
#include "game/track/SetActivityOnPlayerEnter.h"
#include "game/utilities/GameplaySugar.h"
#include "game/utilities/ZRay.h"

#include <gtest/gtest.h>

using namespace Zemra;
using Zemra::Gameplay::Player;

namespace {

/// Counts its reactions and the player it was given.
class CountingInteractor : public OncePlayerInteractor {
  public:
    // Starts at zero and is only ever raised by OnPlayer, so a value above one means the once-only
    // rule was broken.
    int reactions = 0;
    Player* given = nullptr;
    void OnPlayer(Player* player) override {
        ++reactions;
        // Kept so a test can compare the pointer itself with the fixture's player, and not merely
        // check that some player arrived.
        given = player;
    }
};

/// Keeps the component it was handed.
class MarkerInteractor : public OnceObjectInteractor<PlayerCollider> {
  public:
    PlayerCollider* given = nullptr;
    void OnInteract(PlayerCollider* target) override { given = target; }
};

// gtest builds a new fixture for each test, so world, physics and player never carry over. The
// world is handed the address of the physics member, which lives exactly as long as the fixture.
struct InteractorsTest : ::testing::Test {
    void SetUp() override {
        engine::Log::setTerminalEcho(false);
        Gameplay::RegisterTrackClasses();
        world.addSystem(&physics);
        playerObject = &world.createObject("player");
        player = &playerObject->addComponent<Player>();
        // Kinematic, so gravity and contacts do not move the character and it stays wherever a
        // test places it.
        playerObject->addComponent<engine::Rigidbody>().isKinematic = true;
        playerObject->addComponent<engine::CapsuleCollider>();
    }
    /// A stick piece: a kinematic body with a trigger and a solid collider, marked as part of the stick.
    engine::SceneObject& piece(glm::vec3 at, bool marked = true) {
        auto& o = world.createObject("piece");
        o.transform().setPosition(at);
        o.addComponent<engine::Rigidbody>().isKinematic = true;
        // Two colliders on one body mean that a single move can cause a trigger contact and a
        // solid contact together, which is the double report the once-only tests need.
        o.addComponent<engine::BoxCollider>().isTrigger = true;
        o.addComponent<engine::BoxCollider>();
        if (marked) o.addComponent<PlayerCollider>();
        return o;
    }
    // The component goes on the same object as the collider, after it. By default the collider is
    // solid, so only the trigger on a piece makes the pair a trigger contact; passing true makes
    // the track object itself the trigger.
    template <class T> T& trackObject(glm::vec3 at, bool trigger = false) {
        auto& o = world.createObject("track");
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>().isTrigger = trigger;
        return o.addComponent<T>();
    }
    // Each frame lasts 0.02 s, so steps(3) moves the world on by 0.06 s. Positions set by a test
    // only lead to contacts once steps has run.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(0.02f);
    }
    engine::World world;
    engine::PhysicsSystem physics{engine::physics::LayerSettings()};
    engine::SceneObject* playerObject = nullptr;
    Player* player = nullptr;
};

} // namespace

TEST_F(InteractorsTest, ATouchByTriggerAndSolidAtOnceReactsOnceWithTheScenePlayer) {
    auto& heap = trackObject<CountingInteractor>({0, 0, 10});
    auto& p = piece({0, 0, 0});
    // One step with the piece 10 m away, so the touch below is an entry caused by the move and not
    // an overlap present from the start.
    steps(1);
    p.transform().setPosition({0, 0, 10});
    steps(3);
    EXPECT_EQ(heap.reactions, 1);
    EXPECT_EQ(heap.given, player);
    EXPECT_TRUE(heap.isObjectInside);
    // Leaving and coming back produces a second real entry. The count staying at 1 shows that an
    // exit does not reset the interactor.
    p.transform().setPosition({0, 0, 30});
    steps(2);
    p.transform().setPosition({0, 0, 10});
    steps(2);
    EXPECT_EQ(heap.reactions, 1) << "nothing re-arms it";
}

TEST_F(InteractorsTest, AnInteractorOfAComponentTypeGetsThatComponentOfTheObjectItTouched) {
    auto& decoy = piece({0, 0, -40}); // made first, so a scene-wide lookup would find its marker
    auto& interactor = trackObject<MarkerInteractor>({0, 0, 10});
    auto& p = piece({0, 0, 0});
    steps(1);
    p.transform().setPosition({0, 0, 10});
    steps(2);
    ASSERT_NE(interactor.given, nullptr);
    // Compares addresses, because both pieces carry a PlayerCollider and a check of the type alone
    // could not tell them apart.
    EXPECT_EQ(interactor.given, p.getComponent<PlayerCollider>());
    EXPECT_NE(interactor.given, decoy.getComponent<PlayerCollider>());
}

TEST_F(InteractorsTest, AMarkerOnlyOnAParentOrChildDoesNotCount) {
    auto& heap = trackObject<CountingInteractor>({0, 0, 10});
    auto& holder = world.createObject("holder");
    // The holder has the marker and a body but no collider, so the contact can only come from the
    // unmarked child's colliders.
    holder.addComponent<PlayerCollider>();
    holder.addComponent<engine::Rigidbody>().isKinematic = true;
    auto& unmarked = piece({0, 0, 0}, false);
    unmarked.transform().setParent(&holder.transform(), true);
    steps(1);
    // Moving the parent carries the piece along: both were at the origin, so the child also lands
    // at Z 10, on the interactor.
    holder.transform().setPosition({0, 0, 10});
    steps(3);
    EXPECT_EQ(heap.reactions, 0);
}

TEST_F(InteractorsTest, TheFinishLineStaysCrossedAfterItsFirstTouch) {
    auto& finish = trackObject<Finish>({0, 0, 10}, true);
    auto& p = piece({0, 0, 0});
    steps(2);
    // Checked after two steps with the piece still 10 m away, so merely being in the scene does
    // not count as crossing.
    EXPECT_FALSE(finish.IsPlayerCrossed());
    p.transform().setPosition({0, 0, 10});
    steps(1);
    EXPECT_TRUE(finish.IsPlayerCrossed());
    // The piece goes 30 m past the line; the flag must survive the exit because nothing else
    // records the crossing here.
    p.transform().setPosition({0, 0, 40});
    steps(2);
    EXPECT_TRUE(finish.IsPlayerCrossed());
}

TEST_F(InteractorsTest, PlayerTriggersActOnEveryOrOnlyTheFirstEntry) {
    auto& target = world.createObject("target");
    auto& toggle = trackObject<SetActivityOnPlayerEnter>({0, 0, 10}, true);
    toggle._target = &target;
    toggle._activityStateOnPlayerEnter = false;
    // Placed at the same spot as the toggle, so one entry of the character reaches both and their
    // different rules can be compared.
    auto& once = trackObject<DoActionOnPlayerEnter>({0, 0, 10}, true);
    int actions = 0;
    once._action.addListener([&] { ++actions; });
    auto& detector = trackObject<PlayerOnceTouchDetector>({0, 0, 30}, true);
    int detected = 0;
    detector.Detected.subscribe([&] { ++detected; });
    // Each pass returns the character to the origin for two steps, which ends the overlap, and
    // then enters again. Two entries must give two deactivations of the target but only one
    // action.
    for (int pass = 0; pass < 2; ++pass) {
        // Without switching the target back on, the second pass would find it already inactive and
        // the check would prove nothing.
        target.setActive(true);
        playerObject->transform().setPosition({0, 0, 0});
        steps(2);
        playerObject->transform().setPosition({0, 0, 10});
        steps(2);
        EXPECT_FALSE(target.activeSelf()) << "applied at entry " << pass;
    }
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(detected, 0) << "the character is not a stick piece";
}

// The result is the index of the highest set bit, or -1 when no bit is set.
TEST_F(InteractorsTest, LayerIndexOfAMask) {
    struct Case {
        std::int32_t mask, layer;
    };
    // 256 is bit 8 alone, so 8; 0b101 has bits 0 and 2, so the higher one, 2, wins. Masks with the
    // top bit set are negative as signed numbers, yet must still give 31.
    for (Case c : {Case{0, -1}, Case{1, 0}, Case{256, 8}, Case{0b101, 2}, Case{-1, 31}, Case{0x40000000, 30},
                   Case{static_cast<std::int32_t>(0x80000000u), 31}})
        EXPECT_EQ(Utilities::GameplaySugar::ToLayer(c.mask), c.layer) << c.mask;
}

// The child sits under a marked piece, so a test that also searched parents would wrongly return
// true for it.
TEST_F(InteractorsTest, TypeTestsLookAtTheObjectItselfOnly) {
    auto& p = piece({0, 0, 0});
    auto& child = world.createObject("child", &p.transform());
    EXPECT_TRUE(Utilities::GameplaySugar::Is<PlayerCollider>(p));
    EXPECT_FALSE(Utilities::GameplaySugar::Is<PlayerCollider>(child));
}

TEST_F(InteractorsTest, AngularRaysTurnAboutTheVerticalAxis) {
    // Four rays divide the full turn into steps of 90 degrees. The first is the given direction,
    // and the next ones turn from +Z towards +X.
    auto dirs = Utilities::ZRay::AngularDirections({0, 0, 1}, 4);
    ASSERT_EQ(dirs.size(), 4u);
    const glm::vec3 expected[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(glm::length(dirs[i] - expected[i]), 1e-5f) << i;
    // On the +X side only, so just one of the four rays can reach it.
    auto& wall = world.createObject("wall");
    wall.transform().setPosition({3, 0, 0});
    wall.addComponent<engine::BoxCollider>();
    // A step lets the physics take in the new wall before the rays are cast.
    steps(1);
    EXPECT_TRUE(
        Utilities::ZRay::IsHitAngular(playerObject->transform(), {0, 0, 1}, 10, engine::LayerMask{~0u}, 4));
    auto hits = Utilities::ZRay::GetHitAngular(world.createObject("probe").transform(), {0, 0, 1}, 10,
                                               engine::LayerMask{~0u}, 4);
    // The character's capsule stands where the rays start, so a single hit also shows that it is
    // not reported.
    ASSERT_EQ(hits.size(), 1u);
    // The wall's centre is 3 m away and its near face half a metre closer, hence 2.5.
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
}
