#pragma once
// A joint that turns about one axis between two angles: elbows, knees.

#include "engine/physics/components/Joint.h"

namespace engine {

/// A hinge about `axis`. The angle is the body's turn against the connected body from the rest pose, in
/// degrees, positive by the right-hand rule about the axis as seen in the engine's rotations (the same
/// sense as a positive Euler angle about that axis). With limits it stays within minAngle..maxAngle
/// (swapped when given the wrong way round).
class HingeJoint : public Joint {
  public:
    bool useLimits = true;   ///< false: it turns freely
    float minAngle = -90.0f; ///< degrees
    float maxAngle = 0.0f;   ///< degrees

  protected:
    void describe(physics::JointDesc& desc) const override;
};

} // namespace engine
