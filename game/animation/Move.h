#pragma once

#include "engine/core/Reflect.h"
#include "game/animation/AnimationSettingsBase.h"
#include "game/animation/EaseNames.h"

#include <glm/glm.hpp>

namespace Zemra::AnimationSettings {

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

} // namespace Zemra::AnimationSettings
