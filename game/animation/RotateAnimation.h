#pragma once

#include "game/animation/Axis.h"
#include "game/animation/ZAnimation.h"

namespace Zemra::Animations {

/// Turns the world rotation to a drawn angle about one axis, the shortest way; with _isIncremental each
/// cycle turns a further step.
class RotateAnimation : public ZAnimation {
  public:
    Common::Axis _axis = Common::Axis::Z;
    bool _isIncremental = false; ///< the incremental flag always follows this setting

    void awake() override { isIncremental = _isIncremental; }

  protected:
    engine::TweenHandle CreateAnimation() override;
};

} // namespace Zemra::Animations
