#pragma once
// Keeps its object on a target transform without being its child: per axis, with the offset it had
// when the target was assigned, exactly or smoothed, optionally copying the target's rotation.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/animation/UpdateType.h"

#include <glm/glm.hpp>

namespace Zemra::Common {

class TransformHook : public engine::Component {
  public:
    // settings
    engine::Ref<engine::Transform> target; ///< the object followed
    bool hookRotation = true;              ///< copy the target's world rotation every step
    bool deattachParentOnStart = true;     ///< leave the parent when a target is assigned
    bool useInitialSwift = true;           ///< hold the offset from the target found at assignment
    bool destroyOnParentNull = true;       ///< remove this object once the target is missing
    glm::vec3 _followAxes{1.0f};           ///< an axis is followed when its component is within 0.01 of 1
    float followSmoothness = -1.0f;        ///< below 0 exact; else the smooth time in seconds
    bool _isEditor = false;                ///< editor preview only; never used in the game
    UpdateType _updateType = UpdateType::FrameTick;

    // runtime
    glm::vec3 _initialSwift{0.0f};   ///< offset from the target in world space
    glm::vec3 _followVelocity{0.0f}; ///< smoothing state, kept between steps

    /// @return true when the target is present and not removed
    bool HasTarget() const { return static_cast<bool>(target); }
    /// Assign a target: detach from the parent and record the offset as configured. A missing
    /// transform changes nothing.
    void Target(engine::Transform* t);

    /// One follow step (run by the tick that _updateType names).
    void Hook();

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

  private:
    /// The critically damped smoothing of one step of dt seconds towards goal.
    glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& goal, float dt);
};

} // namespace Zemra::Common
