#pragma once

#include "engine/core/Reflect.h"
#include "game/animation/AnimationSettingsBase.h"
#include "game/animation/EaseNames.h"

#include <glm/glm.hpp>

namespace Zemra::AnimationSettings {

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
