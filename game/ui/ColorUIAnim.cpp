/*
 * Animates a list of graphics between their captured colours and a target colour. awake stores the
 * colours by index, so targetGraphics must keep its order and size afterwards; Positive and
 * Negative both read that copy.
 */
#include "game/ui/ColorUIAnim.h"

#include "engine/tween/components/ObjectTweens.h"
#include "engine/ui/Graphic.h"
#include "game/animation/GraphicFade.h"

namespace Zemra::UI {

namespace {
void TweenColor(engine::Graphic& g, const glm::vec4& end, float duration) {
    // The getter and setter run during the tween, so they test the Ref in case the graphic has
    // gone.
    engine::Ref<engine::Graphic> ref(&g);
    engine::ObjectTweens::value<glm::vec4>(
        g, [ref] { return ref ? ref->color : glm::vec4(0.0f); },
        [ref](const glm::vec4& c) {
            if (ref) ref->color = c;
        },
        end, duration);
}
} // namespace

void ColorUIAnim::awake() {
    for (const auto& g : targetGraphics)
        originalColors.push_back(g->color);
}

void ColorUIAnim::Positive() {
    for (std::size_t i = 0; i < targetGraphics.size(); ++i) {
        engine::Graphic& g = *targetGraphics[i];
        const glm::vec4& original = originalColors[i];
        // With isRelative, an original alpha of 1 and a to.a of -0.3 fade to 0.7.
        if (isAlphaOnly)
            Animations::FadeGraphic(g, isRelative ? original.a + to.a : to.a, duration);
        else
            TweenColor(g, isRelative ? original + to : to, duration);
    }
}

void ColorUIAnim::Negative() {
    for (std::size_t i = 0; i < targetGraphics.size(); ++i) {
        engine::Graphic& g = *targetGraphics[i];
        if (isAlphaOnly)
            Animations::FadeGraphic(g, originalColors[i].a, duration);
        else
            TweenColor(g, originalColors[i], duration);
    }
}

} // namespace Zemra::UI
