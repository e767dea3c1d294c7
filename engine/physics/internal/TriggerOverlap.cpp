#include "engine/physics/internal/TriggerOverlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <cmath>

namespace engine::physics::internal {

namespace {

/// The separating axis test of two oriented boxes (full half extents): 3 + 3 face axes, 9 edge axes.
bool boxesOverlap(const btVector3& a, const btTransform& ta, const btVector3& b, const btTransform& tb) {
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    // r[i][j]: axis i of a against axis j of b; t: b's centre in a's frame.
    float r[3][3];
    float absR[3][3];
    constexpr float kParallel = 1.0e-6f; // keeps near-parallel edge axes from reading as separating
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    const float t[3] = {d.dot(ra.getColumn(0)), d.dot(ra.getColumn(1)), d.dot(ra.getColumn(2))};
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > a[i] + b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        const float s = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(s) > a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j] + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float s = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            const float extentA = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const float extentB = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            if (std::abs(s) > extentA + extentB) return false;
        }
    }
    return true;
}

/// The squared distance from a point (in the box's frame) to a box of these half extents.
float pointBoxDistance2(const btVector3& point, const btVector3& half) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float outside = std::abs(point[i]) - half[i];
        if (outside > 0.0f) sum += outside * outside;
    }
    return sum;
}

/// A sphere or a capsule against a box, both rounded by their margins (a sphere is a point rounded by its
/// radius, a capsule a segment): 1 overlap, 0 apart, -1 not decided here (a capsule lying across an edge).
int roundedAgainstBox(const btCollisionShape& shape, const btTransform& transform, const btBoxShape& box,
                      const btTransform& boxTransform) {
    const btVector3 core = box.getHalfExtentsWithoutMargin();
    const btTransform toBox = boxTransform.inverse() * transform;
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const float reach = static_cast<const btSphereShape&>(shape).getRadius() + box.getMargin();
        return pointBoxDistance2(toBox.getOrigin(), core) <= reach * reach ? 1 : 0;
    }
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return -1;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const float reach = capsule.getRadius() + box.getMargin();
    btVector3 along(0.0f, 0.0f, 0.0f);
    along[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btVector3 ends[3] = {toBox(along), toBox(-along), toBox.getOrigin()};
    for (const btVector3& end : ends)
        if (pointBoxDistance2(end, core) <= reach * reach) return 1; // a sphere of the capsule overlaps
    for (int i = 0; i < 3; ++i) {
        const float limit = core[i] + reach;
        if ((ends[0][i] > limit && ends[1][i] > limit) || (ends[0][i] < -limit && ends[1][i] < -limit))
            return 0;
    }
    return -1;
}

} // namespace

bool shapesOverlap(const btCollisionShape& shape0, const btTransform& transform0,
                   const btCollisionShape& shape1, const btTransform& transform1) {
    if (shape0.getShapeType() == BOX_SHAPE_PROXYTYPE && shape1.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box0 = static_cast<const btBoxShape&>(shape0);
        const auto& box1 = static_cast<const btBoxShape&>(shape1);
        return boxesOverlap(box0.getHalfExtentsWithMargin(), transform0, box1.getHalfExtentsWithMargin(),
                            transform1);
    }
    // A sphere or capsule against a box (a body part in a trigger box) is mostly decided without GJK.
    int decided = -1;
    if (shape1.getShapeType() == BOX_SHAPE_PROXYTYPE)
        decided = roundedAgainstBox(shape0, transform0, static_cast<const btBoxShape&>(shape1), transform1);
    else if (shape0.getShapeType() == BOX_SHAPE_PROXYTYPE)
        decided = roundedAgainstBox(shape1, transform1, static_cast<const btBoxShape&>(shape0), transform0);
    if (decided >= 0) return decided == 1;
    const auto& convex0 = static_cast<const btConvexShape&>(shape0);
    const auto& convex1 = static_cast<const btConvexShape&>(shape1);
    const btVector3 guess = transform1.getOrigin() - transform0.getOrigin();
    btGjkEpaSolver2::sResults result;
    // The distance of the shapes' cores (without their margins): they overlap within the margins.
    if (btGjkEpaSolver2::Distance(&convex0, transform0, &convex1, transform1, guess, result))
        return result.distance <= convex0.getMargin() + convex1.getMargin();
    if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    return btGjkEpaSolver2::Penetration(&convex0, transform0, &convex1, transform1, guess, result, true);
}

} // namespace engine::physics::internal
