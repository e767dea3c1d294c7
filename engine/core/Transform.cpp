/*
 * Works out world poses lazily from local ones and maintains the hierarchy links. A local change
 * takes a new stamp and marks the subtree out of date through markDirty; the next read runs
 * refreshWorld or refreshStamps, which bring the parent up to date first. World-space setters
 * convert into the parent's space and store only local values. Re-parenting combines these steps,
 * then lets the world run activation hooks.
 */
#include "engine/core/Transform.h"

#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
// fmod keeps the sign of its input, so -30 stays -30 until the addition makes it 330, while 750
// gives 30.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    // Tiny negative values round to 360; keep them at 0.
    if (std::abs(d - 360.0f) < 1e-4f || std::abs(d) < 1e-4f) d = 0.0f;
    return d;
}
} // namespace

glm::quat eulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 quatToEuler(const glm::quat& q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    glm::vec3 u = q * glm::vec3(0, 1, 0);
    glm::vec3 r = q * glm::vec3(1, 0, 0);
    float x, y, z;
    // The forward axis has y = -sin(x), so f.y = -0.5 gives x = 30 degrees. Rounding can push the
    // value just past 1, where asin returns NaN, hence the clamp.
    float sx = std::clamp(-f.y, -1.0f, 1.0f);
    x = std::asin(sx);
    // Within about 0.26 degrees of X = ±90, the inputs of both atan2 calls below shrink towards
    // zero and the angles become unstable. With Z fixed at 0 the right axis is (cos y, 0, -sin y),
    // which still yields Y.
    if (std::abs(sx) > 0.99999f) {
        z = 0.0f;
        y = std::atan2(-r.z, r.x);
    } else {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const {
    return quatToEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = eulerToQuat(degrees);
    touch();
}

void Transform::markDirty() {
    dirty_ = true;
    stampsDirty_ = true;
    // Skip a child only when both flags are set: pose and stamps are refreshed separately, so one
    // can be clean while the other is not.
    for (Transform* c : children_)
        if (!c->dirty_ || !c->stampsDirty_) c->markDirty();
}

void Transform::refreshStamps() const {
    chainStamp_ = changeStamp_;
    chainParentStamp_ = parentStamp_;
    chainScaleStamp_ = scaleStamp_;
    if (parent_) {
        // The parent's getter refreshes its own stamps first, so the recursion climbs only to the
        // nearest clean ancestor. An own stamp of 5 under a parent's 9 gives 9.
        chainStamp_ = std::max(chainStamp_, parent_->chainStamp());
        chainParentStamp_ = std::max(chainParentStamp_, parent_->chainParentStamp());
        chainScaleStamp_ = std::max(chainScaleStamp_, parent_->chainScaleStamp());
    }
    stampsDirty_ = false;
}

void Transform::refreshWorld() const {
    // translate * rotate * scale, built at once: the rotation's columns scaled, the position as the last
    // column (the products with the identity's ones and zeros that the three matrices would multiply
    // out to give the same numbers).
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 m(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
    if (parent_) {
        // The parent must be clean before this flag is cleared: markDirty stops at dirty children,
        // so a clean child under a dirty parent would miss later changes.
        if (parent_->dirty_) parent_->refreshWorld();
        world_ = parent_->world_ * m;
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = m;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
    inverseKnown_ = false;
}

glm::vec3 Transform::eulerAngles() const {
    return quatToEuler(rotation());
}

void Transform::setPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)) : p;
    touch();
}

void Transform::setRotation(const glm::quat& r) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : glm::normalize(r);
    touch();
}

void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(eulerToQuat(degrees));
}

bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    touch();
    parentStamp_ = changeStamp_;
    gameObject().refreshActiveChain();
}

// Unlike detachFromParent, this leaves the old parent's child list alone, because that object is
// already freed.
void Transform::lostParent() {
    parent_ = nullptr;
    if (!dirty_ || !stampsDirty_) markDirty();
    gameObject().refreshActiveChain();
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    setParentAt(parent, -1, keepWorldPose);
}

void Transform::setParentAt(Transform* parent, int index, bool keepWorldPose) {
    if (parent && parent->isChildOf(this))
        throw InvalidOperationError("A transform cannot become a child of itself or of its descendants");
    // Read the world pose while the old parent is still linked; after the detach these calls would
    // give different values.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    detachFromParent();
    parent_ = parent;
    touch();
    parentStamp_ = changeStamp_;
    if (parent) {
        // The index counts positions after the detach: moving A of A, B, C to index 2 under the
        // same parent gives B, C, A.
        auto& siblings = parent->children_;
        if (index < 0 || index > static_cast<int>(siblings.size()))
            siblings.push_back(this);
        else
            siblings.insert(siblings.begin() + index, this);
    }
    gameObject().refreshActiveChain();
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
        glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // Divide out the parent's scale per axis: a world scale of 6 under a parent's 2 becomes 3.
        // Where the parent's is 0, the world value is stored undivided.
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
        scaleStamp_ = changeStamp_;
        if (!dirty_ || !stampsDirty_) markDirty();
    }
    // Comes last so that hooks see the final parent, order and pose.
    gameObject().world().refreshActivation(gameObject());
}

Transform& Transform::child(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size()))
        throw std::out_of_range("Transform child index " + std::to_string(index) + " is out of range");
    return *children_[index];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the upper bound is the last place: with three children, index
    // 5 becomes 2.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::find(const std::string& path) const {
    if (path.empty()) return const_cast<Transform*>(this);
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() == head) {
            if (slash == std::string::npos) return c;
            // A failed branch does not end the search: for "a/b", a second child named "a" is
            // tried when the first has no "b".
            if (Transform* t = c->find(path.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

} // namespace engine
