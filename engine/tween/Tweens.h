#pragma once
// Short calls on the process-wide tween system, for game code and for bindings to scene objects.

#include "engine/tween/TweenSystem.h"

namespace engine {

/// Forwards to TweenSystem::instance(); see TweenSystem for what each call does.
class Tweens {
  public:
    /// @return the process-wide system
    static TweenSystem& system() { return TweenSystem::instance(); }

    /// TweenSystem::to on the process-wide system.
    template <TweenValue T>
    static TweenHandle to(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(const T&)>> setter, const T& end,
                          float duration, TweenTarget target = {}) {
        return system().to<T>(std::move(getter), std::move(setter), end, duration, std::move(target));
    }
    /// TweenSystem::jump on the process-wide system.
    static TweenHandle jump(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                            const glm::vec3& end, float power, int numJumps, float duration,
                            TweenTarget target = {}) {
        return system().jump(std::move(getter), std::move(setter), end, power, numJumps, duration,
                             std::move(target));
    }
    /// TweenSystem::punch on the process-wide system.
    static TweenHandle punch(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                             const glm::vec3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f, TweenTarget target = {}) {
        return system().punch(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity,
                              std::move(target));
    }
    /// TweenSystem::shake on the process-wide system.
    static TweenHandle shake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                             const glm::vec3& strength, float duration, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true, TweenTarget target = {}) {
        return system().shake(std::move(getter), std::move(setter), strength, duration, vibrato, randomness,
                              fadeOut, std::move(target));
    }
    /// TweenSystem::sequence on the process-wide system.
    static Sequence sequence(TweenTarget target = {}) { return system().sequence(std::move(target)); }
    /// TweenSystem::delayedCall on the process-wide system.
    static TweenHandle delayedCall(float seconds, std::function<void()> function, bool realTime = false,
                                   TweenTarget target = {}) {
        return system().delayedCall(seconds, std::move(function), realTime, std::move(target));
    }
    /// TweenSystem::killTarget on the process-wide system. @return how many were killed
    static int killTarget(const void* id, bool complete = false) { return system().killTarget(id, complete); }
    /// TweenSystem::isTweening on the process-wide system.
    static bool isTweening(const void* id, bool playingOnly = false) {
        return system().isTweening(id, playingOnly);
    }
    /// TweenSystem::clear on the process-wide system.
    static void clear() { system().clear(); }
};

} // namespace engine
