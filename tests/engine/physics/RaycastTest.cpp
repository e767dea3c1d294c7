// Ray casts: layer masks, triggers, disabled colliders, closest first, distances and normals.

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace engine::physics {
namespace {

using test::at;

constexpr int kGround = 1;
constexpr int kObstacle = 2;
constexpr int kPickup = 3;

// From the origin, the boxes stand in a row along +X with half extents of 0.5, so their near faces
// lie at 1.5, 2.5, 4.5 and 9.5. The ball stands alone on +Z.
struct Scene {
    PhysicsWorld world;
    ColliderId disabledBox; ///< ground layer, x = 2
    ColliderId trigger;     ///< ground layer, x = 3
    ColliderId groundBox;   ///< ground layer, x = 5
    ColliderId obstacleBox; ///< obstacle layer, x = 10
    ColliderId ball;        ///< pickup layer, sphere of radius 0.5 at (0, 0, 5)

    Scene() {
        // The parameter named trigger hides the member of that name inside the lambda; the member
        // is set from the returned id below.
        const auto box = [this](float x, int layer, bool trigger, bool enabled) {
            ColliderDesc desc = test::boxAt(at(x), 0.5f);
            desc.layer = layer;
            desc.isTrigger = trigger;
            desc.enabled = enabled;
            return world.createCollider(desc);
        };
        disabledBox = box(2.0f, kGround, false, false);
        trigger = box(3.0f, kGround, true, true);
        groundBox = box(5.0f, kGround, false, true);
        obstacleBox = box(10.0f, kObstacle, false, true);
        ColliderDesc sphere = test::sphereAt(at(0.0f, 0.0f, 5.0f), 0.5f);
        sphere.layer = kPickup;
        ball = world.createCollider(sphere);
    }
};

struct RayRow {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    bool hitTriggers;
    // A pointer to member, because the ids exist only once a scene has been built; the loop
    // applies it to its own scene.
    ColliderId Scene::*expected; ///< null: no hit
    float distance;
    glm::vec3 normal;
};

// Two rows worked out: the ray at height 0.3 meets the sphere of radius 0.5 at sqrt(0.25 - 0.09) =
// 0.4 before its centre, so at 4.6, with normal (0, 0.3, -0.4) / 0.5. From x = 20 the ray passes
// the masked-out obstacle and meets the ground box's far face at 5.5, which is 14.5 away.
TEST(Raycast, HitsTheClosestColliderOnTheMaskedLayers) {
    const glm::vec3 alongX(1.0f, 0.0f, 0.0f);
    const glm::vec3 back(-1.0f, 0.0f, 0.0f);
    // clang-format off
    const RayRow rows[] = {
        {"all layers: the disabled box and the trigger are skipped",
         {},
         alongX,
         100.0f,
         kAllLayers,
         false,
         &Scene::groundBox,
         4.5f,
         back},
        {"triggers on request", {}, alongX, 100.0f, kAllLayers, true, &Scene::trigger, 2.5f, back},
        {"only the obstacle layer",
         {},
         alongX,
         100.0f,
         layerBit(kObstacle),
         false,
         &Scene::obstacleBox,
         9.5f,
         back},
        {"direction need not be unit length",
         {},
         {7.0f, 0.0f, 0.0f},
         100.0f,
         kAllLayers,
         false,
         &Scene::groundBox,
         4.5f,
         back},
        {"from the far side",
         {20.0f, 0.0f, 0.0f},
         back,
         100.0f,
         layerBit(kGround),
         false,
         &Scene::groundBox,
         14.5f,
         alongX},
        {"off-centre on a sphere: normal along the radius",
         {0.0f, 0.3f, 0.0f},
         {0.0f, 0.0f, 1.0f},
         100.0f,
         kAllLayers,
         false,
         &Scene::ball,
         4.6f,
         {0.0f, 0.6f, -0.8f}},
        {"too short", {}, alongX, 4.0f, kAllLayers, false, nullptr, 0.0f, {}},
        {"no layer of the mask is there", {}, alongX, 100.0f, layerBit(7), true, nullptr, 0.0f, {}},
        {"empty mask", {}, alongX, 100.0f, 0u, true, nullptr, 0.0f, {}},
    };
    // clang-format on
    Scene scene;
    // The rows share one scene, which is possible because the loop only casts rays and changes
    // nothing.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto hit =
            scene.world.raycast(row.origin, row.direction, row.maxDistance, row.mask, row.hitTriggers);
        if (row.expected == nullptr) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // Stops the test on a miss, since the lines below read through the optional.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider, scene.*row.expected);
        EXPECT_NEAR(hit->distance, row.distance, 1e-3f);
        // Distances are in world units, not multiples of the direction given: with direction (7,
        // 0, 0) and distance 4.5 the point is x = 4.5, not 31.5.
        const glm::vec3 point = row.origin + glm::normalize(row.direction) * row.distance;
        EXPECT_NEAR(glm::distance(hit->point, point), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(hit->normal, row.normal), 0.0f, 1e-3f);
    }
}

TEST(Raycast, ALongGroundSlabIsHitEverywhere) {
    // A road slab 400 m long: every ray that meets its top must hit it, straight down or slanted like a
    // camera's steering ray.
    PhysicsWorld world;
    ColliderDesc slab;
    slab.shape = BoxShape{{10.0f, 0.5f, 200.0f}};
    // With a half height of 0.5, this centre puts the top at y = 0. The slab spans z from -50 to
    // 350, and the loop keeps 5 m clear of both ends.
    slab.pose.position = {0.0f, -0.5f, 150.0f};
    world.createCollider(slab);
    for (float z = -45.0f; z < 345.0f; z += 0.7f) {
        auto down = world.raycast({0.3f, 5.0f, z}, {0.0f, -1.0f, 0.0f}, 100.0f);
        ASSERT_TRUE(down.has_value()) << "straight down at z " << z;
        EXPECT_NEAR(down->point.y, 0.0f, 5e-3f);
        // Falling 7.8 at this slope carries the ray about 7.27 forward, so it lands roughly 0.7
        // short of z, still on the slab.
        auto slanted =
            world.raycast({0.0f, 7.8f, z - 8.0f}, glm::normalize(glm::vec3(0.0f, -0.73f, 0.68f)), 100.0f);
        ASSERT_TRUE(slanted.has_value()) << "slanted towards z " << z;
    }
}

TEST(Raycast, AllHitsComeSortedByDistanceOncePerCollider) {
    Scene scene;
    // Triggers are asked for, so the trigger counts as a hit like the solids; only the disabled
    // box is left out.
    const auto hits = scene.world.raycastAll({}, {1.0f, 0.0f, 0.0f}, 100.0f, kAllLayers, true);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, scene.trigger);
    EXPECT_EQ(hits[1].collider, scene.groundBox);
    EXPECT_EQ(hits[2].collider, scene.obstacleBox);
    EXPECT_NEAR(hits[2].distance, 9.5f, 1e-3f);

    // No step runs between these calls and the cast, so switching a collider on or off must show
    // in queries at once.
    scene.world.setEnabled(scene.groundBox, false);
    scene.world.setEnabled(scene.disabledBox, true);
    // Now the box at x = 2 is back, the one at x = 5 is off and the trigger isn't asked for, which
    // leaves two hits.
    const auto later = scene.world.raycastAll({}, {1.0f, 0.0f, 0.0f}, 100.0f, kAllLayers, false);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].collider, scene.disabledBox);
    EXPECT_EQ(later[1].collider, scene.obstacleBox);
}

TEST(Raycast, PartsOfOneBodyAreFilteredByTheirOwnLayers) {
    PhysicsWorld world;
    const BodyId body = test::makeBody(world, BodyKind::Kinematic, at(5.0f));
    // A collider's pose is relative to its body: with the body at x = 5, the parts sit at 4 and 6
    // and their near faces at 3.75 and 5.75.
    ColliderDesc near = test::boxAt(at(-1.0f), 0.25f, body);
    near.layer = kObstacle;
    ColliderDesc far = test::boxAt(at(1.0f), 0.25f, body);
    far.layer = kPickup;
    const ColliderId nearPart = world.createCollider(near);
    const ColliderId farPart = world.createCollider(far);

    // The nearer part is on another layer, so the ray must go through it and report the part
    // behind. A mask applied to the body as a whole could not tell the two apart.
    const auto hit = world.raycast({}, {1.0f, 0.0f, 0.0f}, 100.0f, layerBit(kPickup));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, farPart);
    EXPECT_NEAR(hit->distance, 5.75f, 1e-3f);

    const auto both = world.raycastAll({}, {1.0f, 0.0f, 0.0f}, 100.0f);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].collider, nearPart);
    EXPECT_NEAR(both[0].distance, 3.75f, 1e-3f);
}

TEST(Raycast, ABodyOfOneColliderIsHitThroughItsOwnShapeAndAfterItMoves) {
    // One collider at the body's origin is the body's shape itself; moved off the origin or joined by a
    // second one, the body needs a compound again. Every hit still names the collider.
    PhysicsWorld world;
    const BodyId body = test::makeBody(world, BodyKind::Dynamic, at(5.0f));
    world.setUseGravity(body, false);
    const ColliderId only = world.createCollider(test::boxAt(Pose{}, 0.5f, body));
    // Shoots along +Z at the given x and returns an empty id on a miss, so hits and misses can be
    // compared in the same way.
    const auto hitAt = [&](float x) {
        const auto hit = world.raycast({x, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 100.0f);
        return hit ? hit->collider : ColliderId{};
    };
    EXPECT_EQ(hitAt(5.0f), only);
    // The body stays at x = 5 while its collider moves to 5 + 2 = 7. The old place must be empty,
    // or the shape would still be centred on the body.
    world.setColliderPose(only, at(2.0f));
    EXPECT_EQ(hitAt(5.0f), ColliderId{});
    EXPECT_EQ(hitAt(7.0f), only);
    world.setColliderPose(only, Pose{});
    EXPECT_EQ(hitAt(5.0f), only);
    // The second box lands at 5 - 2 = 3, and the first must keep its own id once two shapes share
    // the body.
    const ColliderId second = world.createCollider(test::boxAt(at(-2.0f), 0.5f, body));
    EXPECT_EQ(hitAt(3.0f), second);
    EXPECT_EQ(hitAt(5.0f), only);
    // Back to one collider: the removed one leaves no shape behind, and the remaining one is still
    // found under its id.
    world.removeCollider(second);
    EXPECT_EQ(hitAt(3.0f), ColliderId{});
    EXPECT_EQ(hitAt(5.0f), only);

    // The same for contacts: a falling body of one collider lands and names it.
    const ColliderId ground = world.createCollider(test::boxAt(at(5.0f, -2.0f), 0.5f));
    // Gravity was off until now. The box's underside is at y = -0.5 and the ground's top at -1.5,
    // so it has 1 m to fall within 60 steps of 0.02 s.
    world.setUseGravity(body, true);
    // An event may name the two colliders in either order, so both pairs are sorted before they
    // are compared.
    bool landed = false;
    for (int i = 0; i < 60 && !landed; ++i)
        for (const auto& e : world.step(0.02f))
            landed |=
                e.kind == ContactKind::CollisionEnter && std::minmax(e.a, e.b) == std::minmax(only, ground);
    EXPECT_TRUE(landed);
}

} // namespace
} // namespace engine::physics
