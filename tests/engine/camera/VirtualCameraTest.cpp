// Virtual cameras: which one drives the rendering camera, how a change blends, framing and noise.

#include "engine/camera/components/VirtualCamera.h"
#include "engine/camera/SmoothNoise.h"
#include "engine/camera/components/CameraBrain.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/components/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs a camera brain in a small world with one rendering camera. Tests create virtual cameras,
// change their priority or settings, step some frames and then read where the rendering camera
// ended up.
struct CameraFixture : ::testing::Test {
    void SetUp() override {
        Log::setTerminalEcho(false);
        world.addSystem(&brain);
        brain.setBlends(nullptr);
        camera = &world.createObject("Main Camera").addComponent<Camera>();
    }
    VirtualCamera& vcam(const char* name, int priority, glm::vec3 at) {
        // The component is enabled as soon as it is added, so the order of these calls is also the
        // order of enabling that decides ties. Priority and position are set afterwards and count
        // from the next frame.
        auto& v = world.createObject(name).addComponent<VirtualCamera>();
        v.priority = priority;
        v.transform().setPosition(at);
        return v;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(kFrame);
    }
    glm::vec3 rendered() const { return camera->transform().position(); }

    World world;
    CameraBrain brain;
    // Points to a component owned by the world, so it is valid only as long as the main camera's
    // object exists.
    Camera* camera = nullptr;
};

// Compares axis by axis, so a failure names the axis that is off. A tolerance of 0 demands an
// exact match.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST_F(CameraFixture, TheEnabledCameraOfHighestPriorityDrivesTiesGoToTheOneEnabledLast) {
    auto& low = vcam("low", 5, {1, 0, 0});
    auto& a = vcam("a", 10, {2, 0, 0});
    auto& b = vcam("b", 10, {3, 0, 0});
    CameraBlends cut;
    // A blend time of 0 makes every change a cut, so one frame is enough to see the new camera's
    // position.
    cut.defaultBlend.time = 0;
    brain.setBlends(std::make_shared<CameraBlends>(cut));
    frames(1);
    EXPECT_EQ(brain.liveCamera(), &b) << "equal priorities: the one enabled last";
    expectNear(rendered(), {3, 0, 0});
    // Switching it off and on makes it the latest one enabled, while its priority and creation
    // order stay as they were.
    a.setEnabled(false);
    a.setEnabled(true);
    frames(1);
    EXPECT_EQ(brain.liveCamera(), &a) << "enabled again, so enabled last";
    a.setEnabled(false);
    b.setEnabled(false);
    frames(1);
    EXPECT_EQ(brain.liveCamera(), &low);
    // Priorities may be negative; b wins again with 10 against -1.
    low.priority = -1;
    b.setEnabled(true);
    frames(1);
    EXPECT_EQ(brain.liveCamera(), &b);
    b.setEnabled(false);
    low.setEnabled(false);
    frames(1);
    expectNear(rendered(), {3, 0, 0}); // nothing enabled: the rendering camera stays where it was
}

TEST_F(CameraFixture, AChangeBlendsOverThePairsTimeWithItsEase) {
    CameraBlends blends;
    blends.defaultBlend = {1.0f, Ease::InOutCubic};
    blends.blends.push_back({"Run", "Win", {0.5f, Ease::Linear}});
    blends.blends.push_back({"*", "Win", {2.0f, Ease::Linear}});
    brain.setBlends(std::make_shared<CameraBlends>(blends));
    // Run to Win fits both entries and gets the exact one, 0.5 s. Other to Win fits just the
    // wildcard, 2 s, and Win to Run fits neither and takes the default, 1 s.
    EXPECT_FLOAT_EQ(blends.find("Run", "Win").time, 0.5f);
    EXPECT_FLOAT_EQ(blends.find("Other", "Win").time, 2.0f);
    EXPECT_FLOAT_EQ(blends.find("Win", "Run").time, 1.0f);

    auto& run = vcam("Run", 10, {0, 0, 0});
    auto& win = vcam("Win", 5, {10, 0, 0});
    frames(1);
    expectNear(rendered(), {0, 0, 0}); // the first camera cuts in
    win.priority = 20;
    // 15 frames are 0.25 s, half of the 0.5 s blend, so x is half way from 0 to 10.
    frames(15); // a quarter second of a 0.5 s linear blend
    EXPECT_TRUE(brain.isBlending());
    EXPECT_NEAR(brain.blendProgress(), 0.5f, 1e-3f);
    EXPECT_NEAR(rendered().x, 5.0f, 1e-2f);
    frames(15);
    EXPECT_FALSE(brain.isBlending());
    expectNear(rendered(), {10, 0, 0});

    // Back by the default: eased in and out, so a quarter in it has moved less than a quarter.
    run.priority = 30;
    frames(15);
    // Win to Run has no entry, so the one-second default applies. A quarter in, the usual cubic
    // ease gives 4 * 0.25^3 = 0.0625, which puts x near 9.4, while a linear blend would be at 7.5.
    EXPECT_NEAR(brain.blendProgress(), ease(Ease::InOutCubic, 0.25f), 1e-3f);
    EXPECT_GT(rendered().x, 10.0f - 2.5f);
}

TEST_F(CameraFixture, AChangeDuringABlendStartsFromWhereTheCameraIs) {
    CameraBlends blends;
    blends.defaultBlend = {1.0f, Ease::Linear};
    brain.setBlends(std::make_shared<CameraBlends>(blends));
    auto& a = vcam("a", 10, {0, 0, 0});
    auto& b = vcam("b", 5, {10, 0, 0});
    frames(1);
    b.priority = 20;
    frames(30); // half way: x = 5
    float x = rendered().x;
    EXPECT_NEAR(x, 5.0f, 0.1f);
    // Interrupts the blend at its middle, where the rendering camera stands at neither virtual
    // camera.
    a.priority = 30;
    frames(1);
    // One frame of a one-second blend from 5 to 0 moves x by about 0.08, within the tolerance;
    // starting from either camera's own position would jump by about 5.
    EXPECT_NEAR(rendered().x, x, 0.2f) << "no jump back to a";
    frames(60);
    expectNear(rendered(), {0, 0, 0});
}

TEST_F(CameraFixture, FramingStandsBehindTheTargetWithOffsetsDampingAndKeepInView) {
    auto& target = world.createObject("target").transform();
    target.setPosition({0, 0, 20});
    auto& v = vcam("v", 10, {});
    // Tilts the view 30 degrees down, so forward is about (0, -0.5, 0.87). At distance 10 from a
    // target at z 20, the camera stands near (0, 5, 11.3).
    v.transform().setEulerAngles({30, 0, 0});
    v.follow = &target;
    v.framing.cameraDistance = 10;
    frames(1);
    glm::vec3 forward = v.transform().forward();
    expectNear(rendered(), target.position() - forward * 10.0f);

    // Damping: a jump of the target along the view is closed gradually, not at once.
    v.framing.damping = {0, 0, 0.5f};
    target.setPosition({0, 0, 30});
    // The first frame may close only part of the distance, so more than one unit has to remain.
    frames(1);
    glm::vec3 goal = target.position() - forward * 10.0f;
    float gap = glm::length(goal - rendered());
    EXPECT_GT(gap, 1.0f);
    // 240 frames are 4 s, eight times the damping value. The looser tolerance allows for an
    // approach that gets close without quite arriving.
    frames(240);
    expectNear(rendered(), goal, 1e-2f);

    // A point high above the target (and its mirror below) push the camera back until both are on screen.
    auto& far = world.createObject("far").transform();
    far.setPosition(target.position() + glm::vec3(0, 20, 0));
    // With damping cleared, the camera reaches its new distance within the single frame that
    // follows.
    v.framing.damping = {};
    v.keepInView = &far;
    frames(1);
    EXPECT_GT(v.currentDistance(), 10.0f);
    // The second point mirrors the first through the target: 20 above gives 20 below.
    for (glm::vec3 end : {far.position(), 2.0f * target.position() - far.position()}) {
        glm::vec3 screen = camera->worldToScreenPoint(end);
        EXPECT_GE(screen.y, 0.0f);
        EXPECT_LE(screen.y, 960.0f);
        // Depth has to be positive too, since a point behind the camera could still project to a y
        // inside the screen.
        EXPECT_GT(screen.z, 0.0f);
    }
    glm::vec3 screen;

    // A screen offset moves the target off the centre by that share of the screen.
    v.keepInView = {};
    v.framing.screenOffset = {0, 0.25f};
    frames(1);
    screen = camera->worldToScreenPoint(target.position());
    // The screen measures 540 by 960, with its centre at (270, 480). A quarter of the height added
    // to that centre gives y = 720, and x stays put.
    EXPECT_NEAR(screen.y, 480.0f + 0.25f * 960.0f, 1.0f);
    EXPECT_NEAR(screen.x, 270.0f, 1.0f);
}

TEST_F(CameraFixture, LookAtAimsTheCamera) {
    auto& target = world.createObject("target").transform();
    target.setPosition({5, 0, 5});
    auto& v = vcam("v", 10, {0, 0, 0});
    v.lookAt = &target;
    frames(1);
    glm::vec3 f = camera->transform().forward();
    // From the origin to (5, 0, 5) the unit direction is about (0.71, 0, 0.71).
    expectNear(f, glm::normalize(glm::vec3(5, 0, 5)));
}

TEST_F(CameraFixture, NoiseIsSmoothDeterministicAndStillAtGainZero) {
    // The noise passes through zero at whole values of t, whatever happens between them.
    for (float t : {0.0f, 1.0f, 2.0f, 7.0f})
        EXPECT_FLOAT_EQ(smoothNoise(3, t), 0.0f);
    float maxStep = 0, maxAbs = 0;
    // Samples t from 0 to 10 in steps of 0.01. The largest step bounds how abruptly the curve may
    // change, and the largest value shows that it is not flat.
    for (int i = 0; i < 1000; ++i) {
        float t = static_cast<float>(i) * 0.01f;
        float a = smoothNoise(3, t), b = smoothNoise(3, t + 0.01f);
        maxStep = std::max(maxStep, std::abs(b - a));
        maxAbs = std::max(maxAbs, std::abs(a));
        EXPECT_EQ(a, smoothNoise(3, t));
    }
    EXPECT_LT(maxStep, 0.1f);
    EXPECT_GT(maxAbs, 0.2f);
    EXPECT_LE(maxAbs, 1.0f);
    // Different first arguments have to give different curves. They are compared at 0.5 because at
    // whole t both would be zero.
    EXPECT_NE(smoothNoise(3, 0.5f), smoothNoise(4, 0.5f));

    auto& v = vcam("v", 10, {0, 0, 0});
    frames(10);
    expectNear(rendered(), {0, 0, 0}, 0.0f);
    v.noise.amplitudeGain = 2.0f;
    v.noise.frequencyGain = 3.0f;
    float moved = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        moved = std::max(moved, glm::length(rendered()));
    }
    EXPECT_GT(moved, 0.05f);
    // Noise stays within 1 on each axis, so the shift cannot exceed the gain times the length of
    // the amplitude vector; the small extra absorbs rounding.
    EXPECT_LE(moved, 2.0f * glm::length(v.noise.positionAmplitude) + 1e-4f);
    v.noise.amplitudeGain = 0;
    frames(1);
    // An exact return shows that the noise is added on top of the pose each frame and does not
    // build up in it.
    expectNear(rendered(), {0, 0, 0}, 0.0f);
}
