#pragma once

#include "game/animation/Axis.h"
#include "game/animation/ZAnimation.h"

namespace Zemra::Animations {

/// Moves the world position by a drawn amount along one axis, or to a fixed end point.
class MovementAnimation : public ZAnimation {
  public:
    Common::Axis _axis = Common::Axis::X;
    bool _isFrom = false;         ///< start at the computed point and move back to where the object is
    glm::vec3 _endPoint{0, 0, 0}; ///< the point used in end-point mode

    bool IsEndPointMode() const { return _isEndPointMode; }
    /// Switch between the drawn amount on the axis and _endPoint ("Switch desired mode").
    void ToggleMode() { _isEndPointMode = !_isEndPointMode; }

  protected:
    engine::TweenHandle CreateAnimation() override;

  private:
    bool _isEndPointMode = false;
};

} // namespace Zemra::Animations
