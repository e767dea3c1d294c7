#pragma once

#include "engine/core/Reflect.h"
#include "game/animation/AnimationSettingsBase.h"
#include "game/animation/EaseNames.h"

#include <glm/glm.hpp>

namespace Zemra::AnimationSettings {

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

} // namespace Zemra::AnimationSettings
