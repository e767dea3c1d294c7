/*
 * Target() fixes the offset, the tick chosen by _updateType runs Hook(), and Hook() moves the
 * object to the target plus that offset, directly or through SmoothDamp. Assigning a target again
 * measures a new offset from the current positions. The smoothing velocity is carried from step to
 * step and is not reset by a new target.
 */
#include "game/cameras/TransformHook.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/utilities/ZMath.h"

#include <algorithm>

namespace Zemra::Common {

void TransformHook::Target(engine::Transform* t) {
    if (!t || t->isDestroyed()) return;
    target = t;
    if (deattachParentOnStart) transform().setParent(nullptr, true);
    if (useInitialSwift) _initialSwift = transform().position() - t->position();
}

void TransformHook::start() {
    Target(target.get());
}

void TransformHook::update() {
    if (_updateType == UpdateType::FrameTick) Hook();
}
void TransformHook::fixedUpdate() {
    if (_updateType == UpdateType::PhysicsTick) Hook();
}
void TransformHook::lateUpdate() {
    if (_updateType == UpdateType::LateTick) Hook();
}

void TransformHook::Hook() {
    if (!enabled()) return;
    engine::Transform* t = target.get();
    if (!t) {
        // A target that was never set counts as missing too, so under the default settings such an
        // object is destroyed on its first step.
        if (destroyOnParentNull) engine::World::current().destroy(gameObject());
        return;
    }
    const glm::vec3 own = transform().position(), aim = t->position();
    glm::vec3 goal;
    for (int i = 0; i < 3; ++i)
        goal[i] = Utilities::ZMath::Almost(_followAxes[i], 1.0f) ? aim[i] + _initialSwift[i] : own[i];
    glm::vec3 next = followSmoothness >= 0 ? SmoothDamp(own, goal, engine::Time::deltaTime()) : goal;
    transform().setPosition(next);
    if (hookRotation) transform().setRotation(t->rotation());
}

glm::vec3 TransformHook::SmoothDamp(const glm::vec3& current, const glm::vec3& goal, float dt) {
    const float smoothTime = std::max(0.0001f, followSmoothness);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) with a polynomial: at x = 1, k is 1 / 2.715, about 0.368.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - goal;
    const glm::vec3 temp = (_followVelocity + omega * change) * dt;
    _followVelocity = (_followVelocity - omega * temp) * k;
    glm::vec3 output = goal + (change + temp) * k;
    // A positive dot product means the step went past the goal, so it ends exactly there with no
    // velocity left to carry it on.
    if (glm::dot(goal - current, output - goal) > 0) {
        output = goal;
        _followVelocity = glm::vec3(0.0f);
    }
    return output;
}

} // namespace Zemra::Common
