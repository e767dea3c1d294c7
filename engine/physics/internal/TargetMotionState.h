#pragma once
// Motion state of a body: for a kinematic body it holds the pose to reach by the end of the next step,
// which Bullet reads at the start of the step to sweep the body there and derive its velocity.

#include <LinearMath/btMotionState.h>
#include <LinearMath/btTransform.h>

namespace engine::physics::internal {

class TargetMotionState final : public btMotionState {
  public:
    explicit TargetMotionState(const btTransform& start) : target(start) {}

    // common motion state interface
    void getWorldTransform(btTransform& worldTransform) const override { worldTransform = target; }
    void setWorldTransform(const btTransform& worldTransform) override { target = worldTransform; }

    btTransform target;
};

} // namespace engine::physics::internal
