#pragma once
// Position, rotation and scale of a scene object in a hierarchy.

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace engine {

/// Every scene object has exactly one transform, its first component; it goes only with its object.
/// Left-handed, +Z forward; Euler angles in degrees, applied Z, then X, then Y about the fixed world
/// axes.
class Transform final : public Component {
  public:
    // local pose (relative to the parent; the world pose at the root)

    /// @return the position in the parent's space
    glm::vec3 localPosition() const { return localPosition_; }
    /// @return the rotation relative to the parent (unit length)
    glm::quat localRotation() const { return localRotation_; }
    /// @return the scale relative to the parent
    glm::vec3 localScale() const { return localScale_; }
    /// @return the local rotation as Euler angles in degrees, each in [0, 360)
    glm::vec3 localEulerAngles() const;
    /// Set the position in the parent's space.
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p, touch(); }
    /// Set the rotation relative to the parent; it is normalised.
    void setLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r), touch(); }
    /// Set the scale relative to the parent (no check: 0 makes the world-to-local matrix singular).
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        touch();
        scaleStamp_ = changeStamp_;
    }
    /// Set the local rotation from Euler angles in degrees (see eulerToQuat).
    void setLocalEulerAngles(const glm::vec3& degrees);

    // world pose (worked out through the parents when first asked after a change, then kept until
    // this transform or one of its ancestors changes)

    /// @return the position in world space
    glm::vec3 position() const {
        return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f))
                       : localPosition_;
    }
    /// @return the rotation in world space (unit length)
    glm::quat rotation() const {
        if (dirty_) refreshWorld();
        return worldRotation_;
    }
    /// @return the world rotation as Euler angles in degrees, each in [0, 360)
    glm::vec3 eulerAngles() const;
    /// @return the product of the scales up the hierarchy (exact only without rotated, scaled parents)
    glm::vec3 lossyScale() const {
        if (dirty_) refreshWorld();
        return worldScale_;
    }
    /// Move so that the world position becomes p (the local position changes).
    void setPosition(const glm::vec3& p);
    /// Turn so that the world rotation becomes r (normalised).
    void setRotation(const glm::quat& r);
    /// Set the world rotation from Euler angles in degrees (see eulerToQuat).
    void setEulerAngles(const glm::vec3& degrees);
    /// @return the local-to-world matrix
    glm::mat4 localToWorld() const {
        if (dirty_) refreshWorld();
        return world_;
    }
    /// @return the world-to-local matrix (the inverse of localToWorld; kept as the world matrix is)
    glm::mat4 worldToLocal() const {
        if (dirty_) refreshWorld();
        if (!inverseKnown_) {
            inverseWorld_ = glm::inverse(world_);
            inverseKnown_ = true;
        }
        return inverseWorld_;
    }
    /// @return the local +Z axis in world space (unit length)
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    /// @return the local +Y axis in world space (unit length)
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    /// @return the local +X axis in world space (unit length)
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    /// Move by a world-space offset.
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }
    /// @return a point given in this transform's space (scale included), in world space
    glm::vec3 transformPoint(const glm::vec3& local) const {
        return glm::vec3(localToWorld() * glm::vec4(local, 1));
    }
    /// @return a world-space point in this transform's space (scale included)
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const {
        return glm::vec3(worldToLocal() * glm::vec4(world, 1));
    }

    // hierarchy

    /// @return the parent or null at the root
    Transform* parent() const { return parent_; }
    /// Re-parent as the last child (null: make it a root); with keepWorldPose the world pose stays,
    /// otherwise the local pose stays. Hooks run as the object's activity in the hierarchy changes.
    /// A parent that is this transform or one of its descendants is refused (InvalidOperationError).
    void setParent(Transform* parent, bool keepWorldPose = true);
    /// As setParent, at a given child index (-1 or out of range: last).
    void setParentAt(Transform* parent, int index, bool keepWorldPose);
    /// @return the number of direct children
    int childCount() const { return static_cast<int>(children_.size()); }
    /// @return child i; throws std::out_of_range for a bad index
    Transform& child(int index) const;
    /// @return the direct children in order (a removed child leaves the list at once)
    const std::vector<Transform*>& children() const { return children_; }
    /// @return the index among the parent's children; 0 at the root
    int siblingIndex() const;
    /// Move to this index among the parent's children (clamped to the range); nothing at the root.
    void setSiblingIndex(int index);
    /// @return the first direct child whose object has this name; with a "/" separated path, a
    ///         descendant found by names level by level; this transform for an empty path; null when none
    Transform* find(const std::string& path) const;
    /// @return true when ancestor is this transform or one of its parents
    bool isChildOf(const Transform* ancestor) const;
    /// @return the topmost parent (this transform at the root)
    Transform& root();

    // change tracking
    /// @return a number taken from one process-wide counter at this transform's last local change
    ///         (position, rotation, scale or parent); the largest one up its parent chain changes
    ///         whenever its world pose or scale may have changed (the physics glue syncs only those)
    std::uint64_t changeStamp() const { return changeStamp_; }
    /// @return the stamp of this transform's last change of parent (the largest one up the chain
    ///         changes whenever the chain of ancestors does)
    std::uint64_t parentStamp() const { return parentStamp_; }
    /// @return the largest changeStamp up the parent chain, this transform's included; kept until this
    ///         transform or an ancestor changes, so asking a resting transform costs a flag test
    std::uint64_t chainStamp() const {
        if (stampsDirty_) refreshStamps();
        return chainStamp_;
    }
    /// @return the largest parentStamp up the parent chain, this transform's included; kept as chainStamp
    std::uint64_t chainParentStamp() const {
        if (stampsDirty_) refreshStamps();
        return chainParentStamp_;
    }
    /// @return the largest stamp of a local scale change up the parent chain, this transform's included:
    ///         while it and chainParentStamp stay the same, so does lossyScale; kept as chainStamp
    std::uint64_t chainScaleStamp() const {
        if (stampsDirty_) refreshStamps();
        return chainScaleStamp_;
    }

  private:
    friend class World;
    void detachFromParent();
    void touch() {
        changeStamp_ = ++lastStamp_;
        if (!dirty_ || !stampsDirty_) markDirty();
    }
    /// Mark the kept world pose and chain stamps of this transform and its descendants out of date (a
    /// dirty transform's descendants are all dirty, so the walk stops at dirty ones).
    void markDirty();
    /// Work out the chain stamps from the parent's (made up to date first).
    void refreshStamps() const;
    /// Work out the world pose from the parent's (made up to date first) and the local pose.
    void refreshWorld() const;
    /// The parent pointer was cleared from outside (its object was freed): follow the change.
    void lostParent();

    static inline std::uint64_t lastStamp_ = 0;
    std::uint64_t changeStamp_ = ++lastStamp_;
    std::uint64_t parentStamp_ = changeStamp_;
    std::uint64_t scaleStamp_ = changeStamp_;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // the kept world pose, valid while dirty_ is false
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1.0f};
    mutable bool dirty_ = true;
    mutable glm::mat4 inverseWorld_{1.0f};
    mutable bool inverseKnown_ = false;
    // the kept chain stamps, valid while stampsDirty_ is false
    mutable std::uint64_t chainStamp_ = 0;
    mutable std::uint64_t chainParentStamp_ = 0;
    mutable std::uint64_t chainScaleStamp_ = 0;
    mutable bool stampsDirty_ = true;
};

/// Euler angles (degrees) to a rotation: q = qY * qX * qZ (Z applied first); normalised.
glm::quat eulerToQuat(const glm::vec3& degrees);
/// A rotation to Euler angles (degrees, each in [0, 360)); with X at ±90° Z is 0 and Y takes the turn.
glm::vec3 quatToEuler(const glm::quat& q);

} // namespace engine
