/*
 * Gates pointer events by _isInteractive and passes them on to the event lists.
 * _clickIsPointerDown decides whether the down or the click handler raises Clicked, so one press
 * does not raise it twice.
 */
#include "game/ui/ZButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/animation/GraphicFade.h"

namespace Zemra::UI {

void ZButton::OnPointerClick() {
    if (!_isInteractive) return;
    if (!_clickIsPointerDown) Clicked.invoke();
}

void ZButton::OnPointerDown() {
    if (!_isInteractive) return;
    PointerDown.invoke();
    // _isInteractive is not tested again here, so a PointerDown listener that switches the button
    // off does not stop this Clicked.
    if (_clickIsPointerDown) Clicked.invoke();
}

void ZButton::OnPointerUp() {
    if (_isInteractive) PointerUp.invoke();
}

void ZButton::OnPointerEnter() {
    if (_isInteractive) MouseEnter.invoke();
}

void ZButton::OnPointerExit() {
    if (_isInteractive) MouseExit.invoke();
}

void ZButton::SetInteractive(bool value) {
    if (value != _isInteractive)
        for (engine::Graphic* g : gameObject().getComponentsInChildren<engine::Graphic>())
            Animations::FadeGraphic(*g, value ? 1.0f : _disabledAlpha, 0.0f);
    _isInteractive = value;
}

} // namespace Zemra::UI
