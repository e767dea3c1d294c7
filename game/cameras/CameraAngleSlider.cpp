/*
 * The camera's pitch goes into the slider once, at the start; from then on each update writes the
 * slider's value back, overriding a pitch set elsewhere. Yaw and roll are read from the camera and
 * kept.
 */
#include "game/cameras/CameraAngleSlider.h"

#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/utilities/ZMath.h"

namespace Zemra {

void CameraAngleSlider::start() {
    engine::Slider* slider = _slider.get();
    engine::Transform* camera = _camera.get();
    if (!slider || !camera) return;
    slider->setMinValue(0.0f);
    slider->setMaxValue(_maxAngle);
    slider->setValue(camera->eulerAngles().x);
}

void CameraAngleSlider::update() {
    engine::Slider* slider = _slider.get();
    engine::Transform* camera = _camera.get();
    if (!slider || !camera) return;
    const float pitch = slider->value();
    const glm::vec3 e = camera->eulerAngles();
    camera->setEulerAngles({pitch, e.y, e.z});
    // A missing label skips only the text; the pitch has already been applied.
    if (engine::TextLabel* label = _label.get()) label->text = std::to_string(Utilities::ZMath::Round(pitch));
}

} // namespace Zemra
