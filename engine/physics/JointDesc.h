#pragma once
// What a joint is made from: PhysicsWorld::createJoint takes one of these.

#include "engine/physics/Ids.h"
#include "engine/physics/Pose.h"

namespace engine::physics {

/// How a joint limits the turn of its body against the connected one. Both keep the two anchors together.
enum class JointKind {
    ConeTwist, ///< a ball joint: the axis swings inside an elliptic cone and twists a limited angle about
               ///< itself (shoulders, hips, neck)
    Hinge,     ///< turns about the axis only, between two angles (elbows, knees)
};

/// The starting state of a joint. The joint's frame is given twice: in the body's space and in the
/// connected body's space (in world space when there is none). The two frames coincide at rest, and the
/// limits are measured from that rest pose. Angles are radians. createJoint throws PhysicsError for a
/// stale or empty body, a body joined to itself, a non-finite frame or limit, a negative cone-twist
/// span or hinge limits in the wrong order.
struct JointDesc {
    JointKind kind = JointKind::ConeTwist; ///< ball with cone and twist, or hinge
    BodyId body;                           ///< the body the joint holds (a limb)
    BodyId connectedBody;                  ///< what it hangs on (the parent limb); empty = a fixed point
    /// In the body's space: position = the anchor; the rotation's X axis is the joint's axis (the twist
    /// axis of a cone-twist, the turning axis of a hinge) and its Y axis the swing axis.
    Pose frame;
    Pose connectedFrame;        ///< the same frame in connectedBody's space at rest (world space without one)
    float swing1 = 0.785f;      ///< cone-twist: how far the axis may swing about the frame's Y, either way
    float swing2 = 0.785f;      ///< cone-twist: how far it may swing about the frame's Z, either way
    float twist = 0.35f;        ///< cone-twist: how far the body may turn about the axis, either way
    float lowerAngle = -1.571f; ///< hinge: the least angle about the axis (the body's turn against the
                                ///< connected body, in the sense of glm::angleAxis)
    float upperAngle = 0.0f;    ///< hinge: the greatest angle, >= lowerAngle
    bool useLimits = true;      ///< hinge: false turns freely
    bool collideConnected = false; ///< whether the two joined bodies still collide with each other
};

} // namespace engine::physics
