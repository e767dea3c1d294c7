/*
 * Tweens the corner radius of all targets to the pressed value and back to the radius captured in
 * awake().
 */
#include "game/ui/RoundnessUIAnim.h"

#include "engine/tween/components/ObjectTweens.h"
#include "engine/ui/RoundedImage.h"

namespace Zemra::UI {

void RoundnessUIAnim::awake() {
    // at() throws std::out_of_range when targets is empty.
    originalRadius = targets.at(0)->shapeSettings().cornerRadii;
}

void RoundnessUIAnim::Animate(float endValue) {
    for (const auto& target : targets) {
        engine::RoundedImage& image = *target;
        engine::Ref<engine::RoundedImage> ref(&image);
        engine::ObjectTweens::value<float>(
            image, [ref] { return ref ? ref->shapeSettings().cornerRadii.x : 0.0f; },
            [ref](const float& r) {
                // The image may be gone while the tween still runs.
                if (!ref) return;
                engine::ShapeSettings shape = ref->shapeSettings();
                // One number drives all four corners: radii of 8, 4, 4, 4 start as 8 everywhere.
                shape.cornerRadii = glm::vec4(r);
                ref->setShapeSettings(shape);
            },
            endValue, duration);
    }
}

void RoundnessUIAnim::Positive() {
    Animate(to);
}

void RoundnessUIAnim::Negative() {
    // Every target returns to the first one's first radius, whatever its own was.
    Animate(originalRadius.x);
}

} // namespace Zemra::UI
