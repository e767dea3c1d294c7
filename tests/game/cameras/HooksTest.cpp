// Followers: the transform hook per axis, tick and smoothing; the player hook's rail blend-in; the far
// end and middle of the stick; all of them whatever the order in which they and the player are made.

#include "PlayerRig.h"

#include "engine/core/Time.h"
#include "game/cameras/CameraPoint.h"
#include "game/cameras/CameraValidators.h"
#include "game/cameras/CameraZoom.h"
#include "game/cameras/LastPieceHook.h"
#include "game/cameras/PlayerHook.h"
#include "game/cameras/RotationIgnorer.h"
#include "game/cameras/TransformHook.h"

using namespace Zemra;
using Common::TransformHook;
using Common::UpdateType;
using Testing::expectNear;
using Testing::PlayerRig;

namespace {
using HooksTest = PlayerRig;
} // namespace

TEST_F(HooksTest, ATransformHookFollowsTheChosenAxesInTheChosenTick) {
    struct Case {
        const char* name;
        glm::vec3 axes;
        UpdateType tick;
        bool initialSwift;
        glm::vec3
            expected; ///< after the target moves from (0, 0, 0) to (1, 2, 3), hook starting at (5, 5, 5)
    };
    // clang-format off
    const Case cases[] = {
        {"all axes, offset held",    {1, 1, 1},      UpdateType::FrameTick,   true,  {6, 7, 8}},
        {"X and Z only",             {1, 0, 1},      UpdateType::FrameTick,   true,  {6, 5, 8}},
        {"0.995 counts, 0.98 not",   {0.995f, 0.98f, 1}, UpdateType::LateTick, true,  {6, 5, 8}},
        {"on the target",            {1, 1, 1},      UpdateType::PhysicsTick, false, {1, 2, 3}},
        {"on the target, Y kept",    {1, 0, 1},      UpdateType::LateTick,    false, {1, 5, 3}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform& target = object("target");
        engine::Transform& follower = object("follower", {5, 5, 5});
        auto& hook = follower.gameObject().addComponent<TransformHook>();
        hook._followAxes = c.axes;
        hook._updateType = c.tick;
        hook.useInitialSwift = c.initialSwift;
        hook.hookRotation = false;
        hook.Target(&target);
        target.setPosition({1, 2, 3});
        // Only the chosen tick moves it.
        const std::pair<UpdateType, void (TransformHook::*)()> ticks[] = {
            {UpdateType::FrameTick, &TransformHook::update},
            {UpdateType::PhysicsTick, &TransformHook::fixedUpdate},
            {UpdateType::LateTick, &TransformHook::lateUpdate}};
        for (auto [tick, call] : ticks)
            if (tick != c.tick) (hook.*call)();
        expectNear(follower.position(), {5, 5, 5});
        for (auto [tick, call] : ticks)
            if (tick == c.tick) (hook.*call)();
        expectNear(follower.position(), c.expected);
    }
}

TEST_F(HooksTest, SmoothingRotationAndALostTarget) {
    engine::Transform& target = object("target");
    engine::Transform& follower = object("follower");
    auto& hook = follower.gameObject().addComponent<TransformHook>();
    hook.Target(&target);
    hook.followSmoothness = 0.3f;
    frames(1); // the first frame assigns the target again and records the offset
    target.setPosition({0, 0, 10});
    target.setEulerAngles({0, 90, 0});
    frames(1);
    float z = follower.position().z;
    EXPECT_GT(z, 0.0f);
    EXPECT_LT(z, 2.0f) << "smoothed: far from the goal after one step";
    expectNear(follower.eulerAngles(), {0, 90, 0}, 1e-3f); // the rotation is copied at once
    frames(180);
    EXPECT_NEAR(follower.position().z, 10.0f, 1e-3f) << "it arrives without overshooting";
    EXPECT_LE(follower.position().z, 10.0f);

    hook.followSmoothness = 0; // floored at 0.0001 s: practically exact
    target.setPosition({0, 0, 20});
    frames(1);
    EXPECT_NEAR(follower.position().z, 20.0f, 1e-3f);

    hook.Target(nullptr); // a missing target changes nothing
    EXPECT_TRUE(hook.HasTarget());
    engine::Ref<engine::SceneObject> followerObject(&follower.gameObject());
    world.destroy(target.gameObject());
    frames(1);
    EXPECT_FALSE(followerObject) << "the follower goes with its target";
}

TEST_F(HooksTest, ThePlayerHookIsRigidUntilTheFirstRailThenBlendsInItsSmoothing) {
    // Made before the player: it finds the player at its first frame.
    engine::Transform& rig = object("rig");
    auto& hook = rig.gameObject().addComponent<PlayerHook>();
    hook.followSmoothness = 0.3f;
    hook.hookRotation = false;
    Gameplay::Player& p = makePlayer(1);
    frames(1);
    EXPECT_FLOAT_EQ(hook.followSmoothness, -1.0f);
    p.transform().setPosition({0, 0, 4});
    frames(1);
    EXPECT_FLOAT_EQ(rig.position().z, 4.0f) << "rigid before a rail";

    hook.setEnabled(false);
    hook.setEnabled(true); // still one subscription
    p.OnRail();
    frames(12); // 0.2 s of the 0.4 s blend
    EXPECT_GT(hook.followSmoothness, -1.0f);
    EXPECT_LT(hook.followSmoothness, 0.3f);
    frames(18);
    EXPECT_FLOAT_EQ(hook.followSmoothness, 0.3f);
    p.transform().setPosition({0, 0, 10});
    frames(1);
    EXPECT_LT(rig.position().z, 9.0f) << "smoothed after the rail";
}

TEST_F(HooksTest, TheStickEndAndMiddleAreFoundWhateverTheCreationOrder) {
    engine::Transform& end = object("far end");
    end.gameObject().addComponent<LastPieceHook>();
    engine::Transform& parent = object("rig", {0, 1, 0});
    engine::Transform& middle = world.createObject("middle", &parent).transform();
    middle.setLocalPosition({2, 0, 0});
    middle.gameObject().addComponent<CameraPoint>();
    frames(2); // no player yet: both stay inert
    Gameplay::Player& p = makePlayer(3);
    // pieces at world Z 0.5, 1.5, 2.5: move them to 1, 2 and 6
    const float zs[] = {1, 2, 6};
    for (int i = 0; i < 3; ++i)
        folder->child(i).setPosition({0, 0.7f, zs[i]});
    frames(1);
    expectNear(end.position(), {0, 0.7f, 6});
    expectNear(middle.position(), {2, 1, 3}); // the mean Z; X and Y stay
    while (folder->childCount() > 0)
        p.DropLastPiece(false);
    frames(1);
    expectNear(end.position(), {0, 0.7f, 6}); // an empty stick: the far end stays where it was last
    expectNear(middle.localPosition(), {0, 0, 0});
}

TEST_F(HooksTest, ARotationIgnorerFollowsItsParentsPositionOnly) {
    engine::Transform& parent = object("parent");
    engine::Transform& child = world.createObject("child", &parent).transform();
    child.setLocalPosition({0, 0, 2});
    child.gameObject().addComponent<RotationIgnorer>();
    frames(1);
    parent.setEulerAngles({0, 90, 0});
    parent.setPosition({1, 0, 0});
    frames(1);
    expectNear(child.position(), {1, 0, 2});
    expectNear(child.eulerAngles(), {0, 0, 0});
}

TEST_F(HooksTest, ValidationNamesAHookWithoutATargetAndCameraPartsWithoutACamera) {
    world.createObject("lost").addComponent<TransformHook>();
    world.createObject("rig").addComponent<PlayerHook>(); // finds the player itself: no target needed
    world.createObject("zoom").addComponent<CameraZoom>();
    std::vector<std::string> errors = Cameras::CheckLevelCameras("Level_2", world);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "scenes/Level_2.json: the TransformHook on \"lost\" has no target to follow");
    EXPECT_EQ(errors[1],
              "scenes/Level_2.json: the CameraZoom on \"zoom\" has no VirtualCamera on its object");
    EXPECT_TRUE(Cameras::CheckLevelCameras("MainMenu", world).empty()) << "only levels are checked";
}
