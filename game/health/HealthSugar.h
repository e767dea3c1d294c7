#pragma once
// Ending scene objects after a delay: through their Health when they have one, so that the death effect
// and Died happen, otherwise by removing them.

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace Zemra::Utilities {

class HealthSugar {
  public:
    HealthSugar() = delete;

    /// Kill target after delay seconds. With a Health on target (or, with checkHierarchy, on its first
    /// descendant that has one, else its nearest ancestor), a real-time delayed call deals that health
    /// its maximum points (read when the call runs) from killer; one that cannot take the hit (a maximum
    /// of 0 or less, a missing data asset, already dead) has its object removed at that moment instead.
    /// Without any Health, target is removed after delay seconds of game time. A missing target, or a
    /// health that is gone when the call runs, is left alone.
    static void Kill(const engine::Ref<engine::SceneObject>& target,
                     const engine::Ref<engine::SceneObject>& killer, float delay, bool checkHierarchy);
    /// Kill(target, target, delay, checkHierarchy).
    static void KillSelf(const engine::Ref<engine::SceneObject>& target, float delay, bool checkHierarchy);
};

} // namespace Zemra::Utilities
