#pragma once

#include "engine/core/Reflect.h"
#include "game/animation/AnimationSettingsBase.h"
#include "game/animation/EaseNames.h"

#include <glm/glm.hpp>

namespace Zemra::AnimationSettings {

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

} // namespace Zemra::AnimationSettings
