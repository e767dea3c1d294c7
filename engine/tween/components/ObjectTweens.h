#pragma once
// Tweens on scene objects: transforms, renderers and any component property. Each tween is dropped
// silently once its object is removed, and all tweens of a transform can be killed together.

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {

class MeshRenderer;

/// @return a tween target that lives as long as the entity (its id is the entity, for kill()).
TweenTarget targetOf(const Entity& entity);

/// Tweens on the process-wide system whose target is the entity passed in (transform, renderer or
/// component), so they stop when it is removed and kill() of that entity finds them. Durations in seconds;
/// each returns the new tween's handle.
class ObjectTweens {
  public:
    // transform: position, rotation, scale
    /// Move the world position to end.
    static TweenHandle move(Transform& t, const glm::vec3& end, float duration);
    /// Move the position relative to the parent to end.
    static TweenHandle localMove(Transform& t, const glm::vec3& end, float duration);
    /// Scale the local scale to end.
    static TweenHandle scale(Transform& t, const glm::vec3& end, float duration);
    /// Rotate to Euler angles (degrees) in world space, along the shortest way.
    static TweenHandle rotate(Transform& t, const glm::vec3& endEuler, float duration);
    /// Rotate to Euler angles (degrees) relative to the parent, along the shortest way.
    static TweenHandle localRotate(Transform& t, const glm::vec3& endEuler, float duration);
    /// Rotate the world rotation to end by slerp, along the shortest way.
    static TweenHandle rotateQuaternion(Transform& t, const glm::quat& end, float duration);
    /// Local Euler angles as numbers, so that turns of more than 180 degrees (and relative spins) work.
    static TweenHandle localEuler(Transform& t, const glm::vec3& endEuler, float duration);
    /// Move the world position to end in numJumps arcs of height power (world +Y).
    static TweenHandle jump(Transform& t, const glm::vec3& end, float power, int numJumps, float duration);
    /// As jump, on the position relative to the parent (arcs along the parent's +Y).
    static TweenHandle localJump(Transform& t, const glm::vec3& end, float power, int numJumps,
                                 float duration);
    /// Punch the local position towards local position + punch and back (see TweenSystem::punch).
    static TweenHandle punchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1);
    /// Punch the local scale by punch and back.
    static TweenHandle punchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1);
    /// Punch the local Euler angles by punch degrees and back.
    static TweenHandle punchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1);
    /// Shake the local position within strength per axis (see TweenSystem::shake).
    static TweenHandle shakePosition(Transform& t, const glm::vec3& strength, float duration,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    /// Shake the local scale within strength per axis.
    static TweenHandle shakeScale(Transform& t, const glm::vec3& strength, float duration, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    /// Shake the local Euler angles within strength degrees per axis.
    static TweenHandle shakeRotation(Transform& t, const glm::vec3& strength, float duration,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // renderers
    /// Tween the renderer's own colour (MeshRenderer::setColor) from the colour it draws now to end.
    static TweenHandle color(MeshRenderer& r, const glm::vec4& end, float duration);
    /// Tween only the alpha of the renderer's own colour to endAlpha.
    static TweenHandle fade(MeshRenderer& r, float endAlpha, float duration);

    /// Any value of a component, through a getter and setter; dropped when the component goes.
    /// Throws std::invalid_argument for an empty getter or setter.
    template <TweenValue T>
    static TweenHandle value(Component& owner, std::function<T()> getter,
                             std::function<void(const T&)> setter, const T& end, float duration) {
        return Tweens::to<T>(std::move(getter), std::move(setter), end, duration, targetOf(owner));
    }
    /// A delayed call that is dropped when the component goes. Throws std::invalid_argument for an empty
    /// function.
    static TweenHandle delayedCall(Component& owner, float seconds, std::function<void()> fn,
                                   bool realTime = false);

    /// Kill every tween of the entity (completing them with complete). @return how many
    static int kill(const Entity& entity, bool complete = false) {
        return Tweens::killTarget(&entity, complete);
    }
};

} // namespace engine
