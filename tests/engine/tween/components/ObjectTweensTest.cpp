// Tweens bound to scene objects: they run in the frame, stop with their object, and die with a clear.

#include "engine/tween/components/ObjectTweens.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/components/TweenDriver.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct ObjectTweensTest : ::testing::Test {
    void SetUp() override {
        Log::setTerminalEcho(false);
        Tweens::clear();
        world.addSystem(&driver);
    }
    void TearDown() override { Tweens::clear(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(1 / 60.0f);
    }
    World world;
    TweenDriver driver;
};
} // namespace

TEST_F(ObjectTweensTest, AMoveRunsInTheFrameAndEndsOnItsValue) {
    Transform& t = world.createObject("o").transform();
    ObjectTweens::move(t, {0, 0, 10}, 1.0f).setEase(Ease::Linear);
    frames(30);
    EXPECT_NEAR(t.position().z, 5.0f, 0.2f);
    frames(31);
    EXPECT_EQ(t.position(), glm::vec3(0, 0, 10));
}

TEST_F(ObjectTweensTest, ATweenOfARemovedObjectIsDroppedWithoutHarm) {
    SceneObject& o = world.createObject("o");
    bool completed = false;
    ObjectTweens::move(o.transform(), {0, 0, 10}, 1.0f).onComplete([&] { completed = true; });
    frames(5);
    world.destroy(o);
    frames(100);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::system().activeCount(), 0);
}

TEST_F(ObjectTweensTest, RealTimeCallsFireUnderATimeScaleOfZeroAndTheClearKillsEverything) {
    SceneObject& o = world.createObject("o");
    Time::setTimeScale(0);
    int scaled = 0, real = 0;
    Tweens::delayedCall(0.5f, [&] { ++scaled; });
    Tweens::delayedCall(
        0.5f, [&] { ++real; }, true);
    ObjectTweens::scale(o.transform(), {2, 2, 2}, 0.5f);
    frames(40);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1)) << "scaled tweens wait";
    Tweens::delayedCall(
        0.1f, [&] { ++real; }, true);
    Tweens::clear();
    frames(40);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(Tweens::system().activeCount(), 0);
}
