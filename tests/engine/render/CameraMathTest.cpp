/*
 * Checks the camera maths by projecting points whose screen position can be worked out by hand and
 * by turning screen points back into rays. The cases share one portrait viewport and small helpers
 * that build a view and a projection matrix from a position and rotation. Together they fix the
 * conventions callers depend on: left-handed axes, a screen origin at the bottom left, and a depth
 * measured in world units along the camera's forward. Culling and the transforming of bounding
 * boxes are checked at the end.
 */
#include "engine/render/CameraMath.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

using namespace engine;

namespace {

constexpr float kEps = 1e-3f;
const Viewport kScreen{0, 0, 540, 960};

struct Camera {
    glm::mat4 view, projection;
};

// The aspect ratio is that of kScreen, 540 / 960 = 0.5625, and fov is the vertical angle. The near
// plane at 0.3 and the far plane at 1000 are what the ray and visibility tests count on.
Camera camera(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0), float fov = 60.0f) {
    return {viewMatrix(position, rotation), perspectiveProjection(fov, 540.0f / 960.0f, 0.3f, 1000.0f)};
}

// Rotation about world Y by degrees: a positive angle turns +Z towards +X.
glm::quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
// Rotation about world X: a positive angle turns +Y towards +Z (the view tips down).
glm::quat pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

void expectNear(glm::vec3 a, glm::vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(CameraMath, WorldToScreenIsLeftHandedWithYUpAndDepthAlongForward) {
    Camera c = camera({0, 0, -10});
    // The origin lies on the axis, so it lands at the middle of 540 x 960; the third value is the
    // distance 10, not a normalised depth.
    expectNear(worldToScreen({0, 0, 0}, c.view, c.projection, kScreen), {270, 480, 10});
    glm::vec3 right = worldToScreen({1, 0, 0}, c.view, c.projection, kScreen);
    glm::vec3 up = worldToScreen({0, 1, 0}, c.view, c.projection, kScreen);
    EXPECT_GT(right.x, 270.0f) << "+X is to the right of the screen";
    EXPECT_NEAR(right.y, 480.0f, kEps);
    EXPECT_GT(up.y, 480.0f) << "+Y is up the screen (origin bottom-left)";
    // 60 degrees vertical: a point tan(30)*10 above the axis at depth 10 lies on the top edge.
    glm::vec3 top =
        worldToScreen({0, std::tan(glm::radians(30.0f)) * 10.0f, 0}, c.view, c.projection, kScreen);
    EXPECT_NEAR(top.y, 960.0f, 0.01f);
    // The point is 10 behind the camera. The sign is what tells callers so, as x and y alone would
    // not.
    EXPECT_LT(worldToScreen({0, 0, -20}, c.view, c.projection, kScreen).z, 0.0f) << "behind: negative depth";
}

// Each row names the direction a rotation should look in. For pitch 30 then yaw 45, the pitch tips
// +Z to (0, -0.5, 0.866) and the yaw turns that to about (0.612, -0.5, 0.612), because the
// right-hand factor of the product acts first.
TEST(CameraMath, RotatedCamerasSeeAlongTheirForward) {
    struct Case {
        const char* name;
        glm::quat rotation;
        glm::vec3 forward;
    };
    // clang-format off
    const Case cases[] = {
        {"identity", glm::quat(1, 0, 0, 0), {0, 0, 1}},
        {"yaw +90 looks along +X", yaw(90), {1, 0, 0}},
        {"yaw -90 looks along -X", yaw(-90), {-1, 0, 0}},
        {"pitch +90 looks down", pitch(90), {0, -1, 0}},
        {"pitch 30 then yaw 45",
         yaw(45) * pitch(30),
         {std::sin(glm::radians(45.0f)) * std::cos(glm::radians(30.0f)), -std::sin(glm::radians(30.0f)),
          std::cos(glm::radians(45.0f)) * std::cos(glm::radians(30.0f))}},
    };
    // clang-format on
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Away from the origin, so that applying translation and rotation in the wrong order would
        // show.
        glm::vec3 eye(3, 4, 5);
        Camera c = camera(eye, k.rotation);
        expectNear(worldToScreen(eye + k.forward * 7.0f, c.view, c.projection, kScreen), {270, 480, 7});
        Ray ray = screenPointToRay({270, 480}, c.view, c.projection, kScreen);
        expectNear(ray.direction, k.forward);
        expectNear(ray.origin, eye + k.forward * 0.3f); // the ray starts on the near plane
    }
}

TEST(CameraMath, ScreenPointToRayAndBackIsTheSamePoint) {
    Camera c = camera({1, 6, -8}, yaw(20) * pitch(25), 50.0f);
    // Its corner is not at zero, so a missing offset would be noticed. Some of the points below,
    // such as (540, 960), lie outside it, and the round trip has to hold there too.
    const Viewport offset{100, 50, 300, 600};
    for (const Viewport& vp : {kScreen, offset})
        for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(540, 960), glm::vec2(12.5f, 900), glm::vec2(300, 200)})
            for (float distance : {1.0f, 25.0f, 400.0f}) {
                Ray ray = screenPointToRay(p, c.view, c.projection, vp);
                glm::vec3 back = worldToScreen(ray.at(distance), c.view, c.projection, vp);
                // The tolerance is in pixels and wider than kEps, since float errors grow through
                // the inverse matrix and over distances up to 400.
                EXPECT_NEAR(back.x, p.x, 0.05f) << p.x << "," << p.y << " at " << distance;
                EXPECT_NEAR(back.y, p.y, 0.05f) << p.x << "," << p.y << " at " << distance;
                EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            }
    // The viewport's centre is where the camera's axis lands.
    glm::vec3 axis = worldToScreen(glm::vec3(1, 6, -8) + (yaw(20) * pitch(25)) * glm::vec3(0, 0, 10), c.view,
                                   c.projection, offset);
    // Offset plus half the size: 100 + 150 = 250 and 50 + 300 = 350.
    EXPECT_NEAR(axis.x, 250.0f, kEps);
    EXPECT_NEAR(axis.y, 350.0f, kEps);
}

TEST(CameraMath, OrthographicProjectionKeepsSizeWithDistance) {
    glm::mat4 view = viewMatrix({0, 0, -10}, glm::quat(1, 0, 0, 0));
    // The first argument is half the visible height, so y = 5 lies on the top edge at any depth.
    glm::mat4 projection = orthographicProjection(5.0f, 540.0f / 960.0f, 0.1f, 100.0f);
    expectNear(worldToScreen({0, 5, 0}, view, projection, kScreen), {270, 960, 10});
    expectNear(worldToScreen({0, 5, 50}, view, projection, kScreen), {270, 960, 60});
    Ray ray = screenPointToRay({540, 480}, view, projection, kScreen);
    // Even from the right edge the ray runs parallel to the view; it is the origin that moves, to
    // 5 * 0.5625 = 2.8125.
    expectNear(ray.direction, {0, 0, 1});
    EXPECT_NEAR(ray.origin.x, 5.0f * 540.0f / 960.0f, kEps);
}

TEST(CameraMath, VisibilityOfBoxesAndSpheres) {
    Camera c = camera({0, 0, 0});
    glm::mat4 vp = c.projection * c.view;
    struct Case {
        const char* name;
        glm::vec3 center;
        // Serves as half the cube's edge and as the sphere's radius, so each row must suit both
        // shapes although the cube's corners reach further. In the left edge row the view is about
        // 3.25 wide to that side at depth 10; the centre lies 0.4 beyond it, within the 0.5 of
        // either shape.
        float halfSize;
        bool visible;
    };
    // clang-format off
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0.5f, true},
        {"behind", {0, 0, -10}, 0.5f, false},
        {"far beyond the far plane", {0, 0, 1100}, 0.5f, false},
        {"straddling the far plane", {0, 0, 1000}, 5.0f, true},
        {"well left of the view", {-40, 0, 10}, 0.5f, false},
        {"poking into the left edge",
         {-(10 * std::tan(glm::radians(30.0f)) * 0.5625f) - 0.4f, 0, 10},
         0.5f,
         true},
        {"above the view", {0, 30, 10}, 1.0f, false},
        {"around the camera", {0, 0, 0}, 3.0f, true},
        {"between camera and near plane only", {0, 0, 0.1f}, 0.05f, false},
    };
    // clang-format on
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Aabb box{k.center - glm::vec3(k.halfSize), k.center + glm::vec3(k.halfSize)};
        EXPECT_EQ(isVisible(box, vp), k.visible);
        EXPECT_EQ(isVisible(BoundingSphere{k.center, k.halfSize}, vp), k.visible);
    }
}

TEST(CameraMath, TransformedBoxEnclosesTheRotatedCorners) {
    Aabb unit{glm::vec3(-0.5f), glm::vec3(0.5f)};
    // Read from right to left: stretch along X, turn 45 degrees about Y, then move to x = 10.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)) *
                  glm::mat4_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))) *
                  glm::scale(glm::mat4(1.0f), glm::vec3(2, 1, 1));
    Aabb b = unit.transformed(m);
    // After scaling, the half sizes in X and Z are 1 and 0.5. A corner turned by 45 degrees
    // reaches (1 + 0.5) * 0.7071, about 1.06, along both axes, while Y keeps its 0.5.
    float half = (2.0f + 1.0f) * 0.5f * std::sqrt(0.5f);
    expectNear(b.min, {10 - half, -0.5f, -half});
    expectNear(b.max, {10 + half, 0.5f, half});
}
