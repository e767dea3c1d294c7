/*
 * Moves the face, and the text with it, onto the shadow's place while the pointer is down, and
 * back on release. onEnable() records both positions and attaches the pointer listeners that call
 * SetPressed() and SetReleased(); onDisable() takes them off again.
 */
#include "game/ui/SpriteButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace Zemra::UI {

void SpriteButton::onEnable() {
    // With the face at (0, 8) and the shadow at (0, 0), a press moves the face to (0, 0).
    const glm::vec2 face = foreground->anchoredPosition, shadow = background->anchoredPosition;
    releasePosition = {face.x, face.y, 0.0f};
    pressPosition = {shadow.x, shadow.y, 0.0f};
    if (engine::TextLabel* t = text.get())
        textRect = engine::Ref<engine::RectTransform>(t->getComponent<engine::RectTransform>());
    engine::Ref<SpriteButton> self(this);
    _downToken = PointerDown.addListener([self] {
        if (SpriteButton* b = self.get()) b->SetPressed();
    });
    _upToken = PointerUp.addListener([self] {
        if (SpriteButton* b = self.get()) b->SetReleased();
    });
}

void SpriteButton::onDisable() {
    PointerDown.removeListener(_downToken);
    PointerUp.removeListener(_upToken);
}

void SpriteButton::SetPressed() {
    foreground->anchoredPosition = glm::vec2(pressPosition);
    background->gameObject().setActive(false);
    // The text takes the face's coordinates as they are, not an offset from its own.
    if (text && textRect) textRect->anchoredPosition = glm::vec2(pressPosition);
}

void SpriteButton::SetReleased() {
    foreground->anchoredPosition = glm::vec2(releasePosition);
    background->gameObject().setActive(true);
    if (text && textRect) textRect->anchoredPosition = glm::vec2(releasePosition);
}

} // namespace Zemra::UI
