#pragma once
// A tuning tool: a slider on screen that sets the camera's pitch.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class TextLabel;
class Transform;
} // namespace engine

namespace Zemra {

/// Ties a UI slider to the pitch of a camera: the slider runs from 0 to `_maxAngle` degrees and the
/// label shows its value. Any of the three missing: it does nothing.
class CameraAngleSlider : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> _label; ///< shows the pitch in whole degrees
    engine::Ref<engine::Slider> _slider;   ///< the pitch, 0 to _maxAngle
    engine::Ref<engine::Transform> _camera;
    float _maxAngle = 0.0f; ///< degrees

    /// The slider's range, and its value from the camera's pitch now.
    void start() override;
    /// The camera's pitch from the slider, the label from the pitch.
    void update() override;
};

} // namespace Zemra
