/*
 * Ties a ZButton's click to the virtual OnClick, using the token kept from enabling to unsubscribe
 * on disabling.
 */
#include "game/ui/ButtonListener.h"

#include "engine/core/Errors.h"
#include "game/ui/ZButton.h"

namespace Zemra::UI {

ZButton* ButtonListener::Button() const {
    return _button.get();
}

void ButtonListener::onEnable() {
    _button = engine::Ref<ZButton>(getComponent<ZButton>());
    engine::Ref<ButtonListener> self(this);
    // The callback holds a Ref, not a bare pointer, and does nothing once it is empty.
    _token = _button->Clicked.addListener([self] {
        if (ButtonListener* l = self.get()) l->OnClick();
    });
}

void ButtonListener::onDisable() {
    if (ZButton* b = _button.get()) b->Clicked.removeListener(_token);
}

} // namespace Zemra::UI
