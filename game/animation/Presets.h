#pragma once
// Tween presets: small records a designer fills in (inside a component or a settings asset) that
// play one tween on a transform and hand back its handle for further chaining.

#include "engine/core/Reflect.h"
#include "engine/tween/TweenHandle.h"
#include "game/animation/EaseNames.h"

#include <glm/glm.hpp>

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

/// A move of the world position.
class Move : public AnimationSettingsBase {
  public:
    glm::vec3 to{0.0f};    ///< world position to reach; with isRelative the offset from the start
    float duration = 1.0f; ///< seconds
    engine::Ease ease = engine::Ease::Linear;
    bool isRelative = true;

    engine::TweenHandle Play(engine::Transform& target) const override;
    static void describe(engine::Fields<Move>& f);
};

/// A uniform scale of the local scale.
class Scale : public AnimationSettingsBase {
  public:
    float to = 1.0f;       ///< target scale on every axis; with isRelative the amount added
    float duration = 1.0f; ///< seconds
    engine::Ease ease = engine::Ease::Linear;
    bool isRelative = false;

    engine::TweenHandle Play(engine::Transform& target) const override;
    static void describe(engine::Fields<Scale>& f);
};

/// A turn to Euler angles (degrees), the shortest way round.
class Rotation : public AnimationSettingsBase {
  public:
    glm::vec3 to{0.0f};    ///< Euler angles; with isRelative the turn added to the start
    float duration = 1.0f; ///< seconds
    engine::Ease ease = engine::Ease::Linear;
    bool isRelative = false;
    bool isLocal = false; ///< turn the local rotation instead of the world rotation

    engine::TweenHandle Play(engine::Transform& target) const override;
    static void describe(engine::Fields<Rotation>& f);
};

/// One hop to a landing point.
class Jump : public AnimationSettingsBase {
  public:
    glm::vec3 to{0.0f};                       ///< landing position
    float height = 1.0f;                      ///< world units above the straight line
    float duration = 1.0f;                    ///< seconds for the whole jump
    engine::Ease ease = engine::Ease::Linear; ///< of the whole jump
    bool isRelative = true; ///< jump in the parent's space (local position), else in world space;
                            ///< the tween's relative flag is left to the caller
    bool toIsZero = false;  ///< land on (0, 0, 0) whatever `to` says

    engine::TweenHandle Play(engine::Transform& target) const override;
    static void describe(engine::Fields<Jump>& f);
};

} // namespace Zemra::AnimationSettings
