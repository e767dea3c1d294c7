#pragma once
// Whether two convex parts overlap, for trigger pairs: a trigger reports a real overlap and needs no
// contact points, penetration depth or persistent manifold.

#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace engine::physics::internal {

/// @return true when the two convex shapes (boxes, spheres, capsules) placed at these world transforms
///         overlap or touch: two boxes as the sharp boxes they are, any other pair with each shape's
///         margin rounding it (as Bullet's contact tests see them).
bool shapesOverlap(const btCollisionShape& shape0, const btTransform& transform0,
                   const btCollisionShape& shape1, const btTransform& transform1);

} // namespace engine::physics::internal
