#pragma once

#include "game/animation/ZAnimation.h"

namespace Zemra::Animations {

/// Scales the local scale uniformly to a drawn value.
class ScaleAnimation : public ZAnimation {
  protected:
    engine::TweenHandle CreateAnimation() override;
};

} // namespace Zemra::Animations
