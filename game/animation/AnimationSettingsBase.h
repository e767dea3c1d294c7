#pragma once
// The common interface of the tween presets: small records a designer fills in (inside a component or
// a settings asset) that play one tween on a transform and hand back its handle for further chaining.

#include "engine/tween/TweenHandle.h"

namespace engine {
class Transform;
}

namespace Zemra::AnimationSettings {

/// Common interface of the presets.
class AnimationSettingsBase {
  public:
    virtual ~AnimationSettingsBase() = default;
    /// Create and start the preset's tween on the target.
    /// @return the tween's handle (its relative flag, callbacks and so on can still be set)
    virtual engine::TweenHandle Play(engine::Transform& target) const = 0;
};

} // namespace Zemra::AnimationSettings
