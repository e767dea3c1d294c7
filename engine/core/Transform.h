#pragma once
// Position, rotation and scale of a scene object in a hierarchy.

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace engine {

/// Every scene object has exactly one transform, its first component. Left-handed, +Z forward;
/// Euler angles in degrees, applied Z, then X, then Y about the fixed world axes.
class Transform final : public Component {
  public:
    // local pose
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p, touch(); }
    void setLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r), touch(); }
    void setLocalScale(const glm::vec3& s) { localScale_ = s, touch(); }
    void setLocalEulerAngles(const glm::vec3& degrees);

    // world pose
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    /// @return the product of the scales up the hierarchy (exact only without rotated, scaled parents)
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& r);
    void setEulerAngles(const glm::vec3& degrees);
    /// @return the local-to-world matrix
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    /// Move by a world-space offset.
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }
    glm::vec3 transformPoint(const glm::vec3& local) const {
        return glm::vec3(localToWorld() * glm::vec4(local, 1));
    }
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const {
        return glm::vec3(worldToLocal() * glm::vec4(world, 1));
    }

    // hierarchy
    /// @return the parent or null at the root
    Transform* parent() const { return parent_; }
    /// Re-parent; with keepWorldPose the world pose stays, otherwise the local pose stays.
    /// A parent that is this transform or one of its descendants is refused (InvalidOperationError).
    void setParent(Transform* parent, bool keepWorldPose = true);
    /// Set a parent at a given child index (-1: last).
    void setParentAt(Transform* parent, int index, bool keepWorldPose);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// @return child i; throws std::out_of_range for a bad index
    Transform& child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    /// @return the first direct or deeper child whose object has this name (a "/" separated path works)
    Transform* find(const std::string& path) const;
    bool isChildOf(const Transform* ancestor) const;
    Transform& root();

    // change tracking
    /// @return a number taken from one process-wide counter at this transform's last local change
    ///         (position, rotation, scale or parent); the largest one up its parent chain changes
    ///         whenever its world pose or scale may have changed (the physics glue syncs only those)
    std::uint64_t changeStamp() const { return changeStamp_; }
    /// @return the stamp of this transform's last change of parent (the largest one up the chain
    ///         changes whenever the chain of ancestors does)
    std::uint64_t parentStamp() const { return parentStamp_; }

  private:
    friend class World;
    void detachFromParent();
    void touch() { changeStamp_ = ++lastStamp_; }

    static inline std::uint64_t lastStamp_ = 0;
    std::uint64_t changeStamp_ = ++lastStamp_;
    std::uint64_t parentStamp_ = changeStamp_;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

/// Euler angles (degrees) to a rotation: q = qY * qX * qZ.
glm::quat eulerToQuat(const glm::vec3& degrees);
/// A rotation to Euler angles (degrees, each in [0, 360)).
glm::vec3 quatToEuler(const glm::quat& q);

} // namespace engine
