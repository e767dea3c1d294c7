// Coins and cure bonuses: picked once, paying money or health, killed after their pick delay; the magnet
// that draws an item to the player without ever stepping past it.

#include "engine/core/ClassRegistry.h"
#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/store/Stores.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/components/TweenDriver.h"
#include "game/core/PlayerDatabase.h"
#include "game/gameplay/Player.h"
#include "game/health/Health.h"
#include "game/track/Coin.h"
#include "game/track/CollectablesPicker.h"
#include "game/track/InstantCureBonus.h"
#include "game/track/MagnetizeToPlayer.h"
#include "game/track/RegisterTrackClasses.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Zemra;
using namespace Zemra::Gameplay;

namespace {

// Fixture with a player at the origin that can pick items through real trigger contacts. Physics
// finds the contacts, the tween driver lets the delayed kills run, and an in-memory store holds
// the money, so tests move objects, run frames and read the result.
struct CollectablesTest : ::testing::Test {
    void SetUp() override {
        engine::Log::setTerminalEcho(false);
        RegisterTrackClasses();
        // An in-memory store begins without saved money, so the sums in a test start from 0 and no
        // file is touched.
        engine::Stores::openInMemory();
        engine::Tweens::clear();
        world.addSystem(&physics);
        world.addSystem(&tweens);
        pickerObject = &world.createObject("player");
        pickerObject->addComponent<Player>();
        pickerObject->addComponent<engine::Rigidbody>().isKinematic = true;
        pickerObject->addComponent<engine::SphereCollider>().isTrigger = true;
        picker = &pickerObject->addComponent<CollectablesPicker>();
        // The event passes the object that picked, not the item, so the handler compares it with
        // the player and counts how often it was raised.
        picker->Picked.subscribe([this](engine::SceneObject& o) {
            ++pickedEvents;
            EXPECT_EQ(&o, pickerObject);
        });
    }
    // The driver is unhooked and waiting tweens are dropped while the world still exists; the
    // store closes last.
    void TearDown() override {
        world.removeSystem(&tweens);
        engine::Tweens::clear();
        engine::Stores::close();
    }
    /// An item with a small trigger and a kinematic body, as the shipped coin template has.
    template <class T> T& item(glm::vec3 at) {
        auto& o = world.createObject("item");
        o.transform().setPosition(at);
        o.addComponent<engine::Rigidbody>().isKinematic = true;
        o.addComponent<engine::SphereCollider>().isTrigger = true;
        return o.addComponent<T>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(1.0f / 60);
    }
    // Builds a new container per call, so it shows what has been stored and not a value kept from
    // an earlier call.
    float money() { return DataContainer<float>(0.0f).Value(); }

    engine::World world;
    engine::PhysicsSystem physics{engine::physics::LayerSettings()};
    engine::TweenDriver tweens;
    engine::SceneObject* pickerObject = nullptr;
    CollectablesPicker* picker = nullptr;
    int pickedEvents = 0;
};

} // namespace

TEST_F(CollectablesTest, ACoinPaysItsCostOnceShowsItsEffectAndGoesAfterItsPickDelay) {
    struct Case {
        int cost;
        float lifeTime; ///< < 0 keeps the coin
    };
    // clang-format off
    const Case cases[] = {{1, 1.0f}, {5, 0.5f}, {2, -1.0f}};
    // clang-format on
    float expectedMoney = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cost " << c.cost << ", life after pick " << c.lifeTime);
        // Starts 10 units away, so moving it to the origin later produces a fresh contact with the
        // player.
        Coin& coin = item<Coin>({0, 0, 10});
        coin._cost = c.cost;
        coin._lifeTimeAfterPick = c.lifeTime;
        auto& effect = world.createObject("effect");
        effect.setActive(false);
        coin._pickEffect = &effect;
        engine::Ref<engine::SceneObject> coinObject(&coin.gameObject());
        frames(2);
        const int eventsBefore = pickedEvents;
        coin.transform().setPosition({0, 0, 0});
        frames(3);
        expectedMoney += static_cast<float>(c.cost);
        EXPECT_TRUE(coin.IsPicked());
        EXPECT_EQ(money(), expectedMoney);
        EXPECT_TRUE(effect.activeSelf());
        EXPECT_EQ(pickedEvents, eventsBefore + 1);
        // Touching it again does nothing: it stays picked and pays once.
        coin.transform().setPosition({0, 0, 10});
        // Only 9 frames, or 0.15 s, pass between the first touch and the end of the second. That
        // is below the shortest delay of 0.5 s, so the coin still exists when it is touched again.
        frames(3);
        coin.transform().setPosition({0, 0, 0});
        frames(3);
        EXPECT_EQ(money(), expectedMoney);
        EXPECT_EQ(pickedEvents, eventsBefore + 1);
        EXPECT_THROW(coin.Pick(*pickerObject), engine::InvalidOperationError);
        EXPECT_EQ(money(), expectedMoney) << "a second Pick changes nothing";
        // Waits out the delay plus two frames: 62 frames for a delay of 1 s. A negative delay
        // becomes 0.5 s here, long enough to show that the coin stays.
        frames(static_cast<int>(std::max(c.lifeTime, 0.5f) * 60) + 2);
        EXPECT_EQ(coinObject.alive(), c.lifeTime < 0) << "killed after its pick delay unless it is negative";
        if (coinObject.alive()) {
            coin.transform().setPosition({0, 0, 50});
            world.destroy(*coinObject);
        }
        frames(1);
    }
}

// Picks cure bonuses with a health on the player: a normal heal, one cut at the maximum, and one
// that fails.
TEST_F(CollectablesTest, ACureBonusHealsThePickersHealthUpToItsMaximum) {
    auto& health = pickerObject->addComponent<Health>();
    health.SetMaxPoints(10, true);
    // clang-format off
    const std::pair<float, float> cases[] = {{3, 8}, {10, 10}};  // healed by, ends at (from 5)
    // clang-format on
    for (const auto& [heal, expected] : cases) {
        SCOPED_TRACE(heal);
        // Brings the health to 5 in both rows: the first hit is 10 - 5 = 5, the second 8 - 5 = 3.
        // Healing 3 gives 8, and healing 10 would give 15 but stops at 10.
        health.ApplyDamage(pickerObject, health.CurrentPoints() - 5);
        auto& bonus = item<InstantCureBonus>({0, 0, 0});
        bonus._healPoints = heal;
        frames(3);
        EXPECT_TRUE(bonus.IsPicked());
        EXPECT_FLOAT_EQ(health.CurrentPoints(), expected);
        world.destroy(bonus.gameObject());
        frames(1);
    }
    // The default of 0 points fails the heal after the bonus was marked picked and its kill scheduled.
    InstantCureBonus& zero = item<InstantCureBonus>({0, 0, 50});
    // With a delay of 0 the scheduled kill is due at once, so two frames are enough to see it
    // happen despite the failed heal. The bonus lies 50 units away so that no contact picks it
    // before the direct call.
    zero._lifeTimeAfterPick = 0;
    engine::Ref<engine::SceneObject> zeroObject(&zero.gameObject());
    frames(1);
    try {
        zero.Pick(*pickerObject);
        ADD_FAILURE() << "healed by 0";
    } catch (const engine::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Heal points should be positive!");
    }
    EXPECT_TRUE(zero.IsPicked());
    frames(2);
    EXPECT_FALSE(zeroObject.alive());
}

// Checks the pull in exact steps. The first is 0.101 and the next 0.101 * 1.01 = 0.10201. From
// 0.15 the first step leaves 0.049, less than the second step, so the item is put on the player
// and the pull ends.
TEST_F(CollectablesTest, TheMagnetStepsTowardsThePlayerAndStopsOnItWithoutOvershooting) {
    struct Case {
        const char* what;
        float distance;
        int frames;
        float expectedDistance; ///< after the frames
        bool stillPulling;
    };
    // clang-format off
    const Case cases[] = {
        {"first step 0.101",            10.0f, 1, 10.0f - 0.101f,                    true},
        {"second step 1.01 times more", 10.0f, 2, 10.0f - 0.101f - 0.101f * 1.01f,   true},
        {"arrives and snaps",           0.15f, 2, 0.0f,                              false},
        {"already there",               0.0f,  1, 0.0f,                              false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& o = world.createObject("magnet item");
        o.transform().setPosition({c.distance, 0, 40});
        // The item has no collider here, so the pull begins with the direct call below and not
        // with a contact.
        auto& m = o.addComponent<MagnetizeToPlayer>();
        pickerObject->transform().setPosition({0, 0, 40});
        frames(1); // first-frame hook finds the player
        m.StartMagnetize();
        for (int i = 0; i < c.frames; ++i) {
            const float before = glm::length(o.transform().position() - pickerObject->transform().position());
            frames(1);
            const glm::vec3 p = o.transform().position();
            // A direction taken from a distance of zero would divide by zero, which the "already
            // there" row would show as NaN.
            ASSERT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
            const float after = glm::length(p - pickerObject->transform().position());
            EXPECT_LE(after, before + 1e-6f) << "never farther, never past the player";
        }
        EXPECT_NEAR(glm::length(o.transform().position() - pickerObject->transform().position()),
                    c.expectedDistance, 1e-4f);
        // A force factor of 0 means that the pull is over, so arriving must reset it.
        EXPECT_EQ(m.MagnetForceFactor() != 0, c.stillPulling);
        frames(3);
        if (!c.stillPulling) {
            EXPECT_EQ(o.transform().position(), pickerObject->transform().position()) << "stays";
        }
        world.destroy(o);
        frames(1);
    }
    pickerObject->transform().setPosition({0, 0, 0});
}

// Contact alone does not start the pull: the stranger has the same kind of body and trigger as the
// player and rests on the item for three frames without effect.
TEST_F(CollectablesTest, ThePlayersOwnColliderStartsTheMagnetOtherCollidersDoNot) {
    auto& o = world.createObject("magnet item");
    o.transform().setPosition({0, 0, 20});
    o.addComponent<engine::Rigidbody>().isKinematic = true;
    o.addComponent<engine::SphereCollider>().isTrigger = true;
    auto& m = o.addComponent<MagnetizeToPlayer>();
    auto& stranger = world.createObject("stranger");
    stranger.transform().setPosition({0, 0, 30});
    stranger.addComponent<engine::Rigidbody>().isKinematic = true;
    stranger.addComponent<engine::SphereCollider>().isTrigger = true;
    frames(2);
    stranger.transform().setPosition({0, 0, 20});
    frames(3);
    EXPECT_EQ(m.MagnetForceFactor(), 0.0f);
    // Half a unit short of the item, so they touch but the pull has a way to go. After two frames
    // the steps add up to about 0.2 at most, and the factor has not been reset by an arrival.
    pickerObject->transform().setPosition({0, 0, 19.5f});
    frames(2);
    EXPECT_GT(m.MagnetForceFactor(), 0.0f);
}
