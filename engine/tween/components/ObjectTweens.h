#pragma once
// Tweens on scene objects: transforms, renderers and any component property. Each tween is dropped
// silently once its object is removed, and all tweens of a transform can be killed together.

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {

class MeshRenderer;

/// @return a tween target that lives as long as the entity (its id is the entity, for kill()).
TweenTarget targetOf(const Entity& entity);

class ObjectTweens {
  public:
    // transform: position, rotation, scale
    static TweenHandle move(Transform& t, const glm::vec3& end, float duration);
    static TweenHandle localMove(Transform& t, const glm::vec3& end, float duration);
    static TweenHandle scale(Transform& t, const glm::vec3& end, float duration);
    /// Rotate to Euler angles (degrees) in world space, along the shortest way.
    static TweenHandle rotate(Transform& t, const glm::vec3& endEuler, float duration);
    static TweenHandle localRotate(Transform& t, const glm::vec3& endEuler, float duration);
    static TweenHandle rotateQuaternion(Transform& t, const glm::quat& end, float duration);
    /// Local Euler angles as numbers, so that turns of more than 180 degrees (and relative spins) work.
    static TweenHandle localEuler(Transform& t, const glm::vec3& endEuler, float duration);
    static TweenHandle jump(Transform& t, const glm::vec3& end, float power, int numJumps, float duration);
    static TweenHandle localJump(Transform& t, const glm::vec3& end, float power, int numJumps,
                                 float duration);
    static TweenHandle punchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1);
    static TweenHandle punchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1);
    static TweenHandle punchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1);
    static TweenHandle shakePosition(Transform& t, const glm::vec3& strength, float duration,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle shakeScale(Transform& t, const glm::vec3& strength, float duration, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    static TweenHandle shakeRotation(Transform& t, const glm::vec3& strength, float duration,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // renderers
    static TweenHandle color(MeshRenderer& r, const glm::vec4& end, float duration);
    static TweenHandle fade(MeshRenderer& r, float endAlpha, float duration);

    /// Any value of a component, through a getter and setter; dropped when the component goes.
    template <TweenValue T>
    static TweenHandle value(Component& owner, std::function<T()> getter,
                             std::function<void(const T&)> setter, const T& end, float duration) {
        return Tweens::to<T>(std::move(getter), std::move(setter), end, duration, targetOf(owner));
    }
    /// A delayed call that is dropped when the component goes.
    static TweenHandle delayedCall(Component& owner, float seconds, std::function<void()> fn,
                                   bool realTime = false);

    /// Kill every tween of the entity. @return how many
    static int kill(const Entity& entity, bool complete = false) {
        return Tweens::killTarget(&entity, complete);
    }
};

} // namespace engine
