/*
 * Joint components keep their rest pose and limits here, while the physics joint itself is made
 * elsewhere. The enable hook only lists the component with the running PhysicsSystem, whose
 * syncJoint later reads the rest pose and calls describe, secondaryAxis and frameRotation to build
 * the joint. Disabling or destroying takes the joint out at once.
 */
#include "engine/physics/components/Joint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/components/CharacterJoint.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/Rigidbody.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine {

namespace {

physics::Pose poseOf(const Transform& t) {
    return physics::Pose{t.position(), t.rotation()};
}

// Undoes x -> position + rotation * x, so the negated position must be turned too: (1,0,0) with 90
// degrees about Z gives position (0,1,0).
physics::Pose inverse(const physics::Pose& p) {
    const glm::quat r = glm::inverse(glm::normalize(p.rotation));
    return physics::Pose{r * -p.position, r};
}

physics::Pose compose(const physics::Pose& outer, const physics::Pose& inner) {
    return physics::Pose{outer.position + outer.rotation * inner.position,
                         glm::normalize(outer.rotation * inner.rotation)};
}

} // namespace

void Joint::captureRestPose() {
    const Rigidbody* connected = connectedBody.get();
    const physics::Pose own = poseOf(transform());
    // Scale stays out of the rest pose, so its offset is in world units, like the anchor once
    // syncJoint has scaled it.
    rest_ = connected ? compose(inverse(poseOf(connected->transform())), own) : own;
    restConnected_ = connected;
    hasRest_ = true;
    attachment_ = 0; // made again at the next step
}

float Joint::angle() const {
    auto* s = PhysicsSystem::current();
    if (!s || !id_.valid() || !s->world().isAlive(id_)) return 0.0f;
    return glm::degrees(s->world().jointAngle(id_));
}

void Joint::awake() {
    captureRestPose();
}

void Joint::onEnable() {
    active_ = true;
    attachment_ = 0;
    if (auto* s = PhysicsSystem::current()) s->add(*this);
}

void Joint::onDisable() {
    active_ = false;
    // The component stays in the system's list, and syncJoint skips it while active_ is false.
    if (auto* s = PhysicsSystem::current()) s->dropJoint(*this);
}

void Joint::onDestroy() {
    if (auto* s = PhysicsSystem::current()) s->remove(*this);
}

glm::vec3 Joint::secondaryAxis() const {
    return {0.0f, 1.0f, 0.0f};
}

glm::quat Joint::frameRotation(const glm::vec3& axis, const glm::vec3& secondary) {
    glm::vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1.0f, 0.0f, 0.0f);
    // Removes the part along x: with x = (1,0,0), a secondary of (1,1,0) leaves (0,1,0).
    glm::vec3 y = secondary - x * glm::dot(secondary, x);
    if (glm::length(y) < 1e-4f) {
        // The secondary axis lies along the axis: any square one does.
        y = glm::cross(x, std::abs(x.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f));
    }
    y = glm::normalize(y);
    // This order keeps the frame right-handed, which quat_cast needs to get a pure rotation.
    const glm::vec3 z = glm::cross(x, y);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

void CharacterJoint::describe(physics::JointDesc& desc) const {
    desc.kind = physics::JointKind::ConeTwist;
    // A negative limit counts as 0.
    desc.swing1 = glm::radians(std::max(swing1Limit, 0.0f));
    desc.swing2 = glm::radians(std::max(swing2Limit, 0.0f));
    desc.twist = glm::radians(std::max(twistLimit, 0.0f));
}

void HingeJoint::describe(physics::JointDesc& desc) const {
    desc.kind = physics::JointKind::Hinge;
    desc.useLimits = useLimits;
    // Sorted, so 30 and -45 give -45..30.
    desc.lowerAngle = glm::radians(std::min(minAngle, maxAngle));
    desc.upperAngle = glm::radians(std::max(minAngle, maxAngle));
}

} // namespace engine
