#pragma once
// One-call feedback effects: scale punches and position shakes, with the project's presets.

#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/animation/PunchData.h"
#include "game/animation/ShakeData.h"

#include <string>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace Zemra::Utilities {

class TweenSugar {
  public:
    TweenSugar() = delete;

    /// Restart (from the beginning, through their own play modes) the target's tween animation components
    /// whose id equals `id`: a component's id is its class name, and a base class name takes in its
    /// subclasses ("MovementAnimation" restarts the moves, "ZAnimation" every one). A target with none
    /// that matches is logged as an error and nothing happens.
    static void RestartTween(const engine::Ref<engine::SceneObject>& target, const std::string& id);

    // punches of the local scale
    /// Punch the scale by `amplitude` on every axis; it settles back on the scale it had.
    /// @return the tween
    static engine::TweenHandle Punch(engine::Transform& target, const Animations::PunchData& data);
    /// Punch with TweenSettings.UIPunch (read on every call).
    static engine::TweenHandle PunchUI(engine::Transform& target);
    /// Punch with TweenSettings.GameplayPunch (read on every call).
    static engine::TweenHandle PunchGameplay(engine::Transform& target);

    // shakes of the local position
    /// Shake the position with strength `amplitude` on every axis, fading out; it ends where it began.
    /// @return the tween
    static engine::TweenHandle Shake(engine::Transform& target, const Animations::ShakeData& data);
    /// Shake with TweenSettings.UIShake (read on every call).
    static engine::TweenHandle ShakeUI(engine::Transform& target);
    /// Shake with TweenSettings.GameplayShake (read on every call).
    static engine::TweenHandle ShakeGameplay(engine::Transform& target);
};

} // namespace Zemra::Utilities
