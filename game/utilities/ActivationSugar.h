#pragma once
// Switching scene objects on and off, at once or after a delay of real time; optional objects may be
// missing, required ones raise an error.

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace Zemra::Utilities {

class ActivationSugar {
  public:
    ActivationSugar() = delete;

    /// The name given to the argument-missing error.
    static constexpr const char* TargetName = "GameObject you want to change activity";

    /// @return true when target exists; false when it does not and canBeNull, else throws
    /// engine::ArgumentMissingError naming TargetName
    static bool IsObjectValid(const engine::Ref<engine::SceneObject>& target, bool canBeNull = true);

    // at once
    static void On(const engine::Ref<engine::SceneObject>& target, bool canBeNull = true);
    static void Off(const engine::Ref<engine::SceneObject>& target, bool canBeNull = true);
    /// Off and at once on again: the target's disable and enable hooks run.
    static void Reactivate(const engine::Ref<engine::SceneObject>& target, bool canBeNull = true);
    /// Invert the target's own active flag.
    static void SwitchActivity(const engine::Ref<engine::SceneObject>& target, bool canBeNull = true);

    // after a delay of real (unscaled) time, through the tween facility's delayed calls (a global clear
    // of the tweens cancels them)
    /// If valid now, call On(target, canBeNull) after `after` seconds; that call checks validity again.
    static void On(const engine::Ref<engine::SceneObject>& target, float after, bool canBeNull = true);
    /// If valid now, call Off(target, canBeNull) after `after` seconds; that call checks validity again.
    static void Off(const engine::Ref<engine::SceneObject>& target, float after, bool canBeNull = true);
    /// If valid, off now, and on again after `delay` seconds if it still exists.
    static void Reactivate(const engine::Ref<engine::SceneObject>& target, float delay,
                           bool canBeNull = true);
};

} // namespace Zemra::Utilities
