/*
 * Connects a button's event lists to the Positive and Negative tweens that subclasses supply, with
 * eventType choosing the pair.
 */
#include "game/ui/UIAnim.h"

#include "game/ui/ZButton.h"

namespace Zemra::UI {

void UIAnim::onEnable() {
    ZButton& button = *getComponent<ZButton>();
    // The listeners can outlive this component in the button's lists, so they hold it weakly and
    // do nothing once it is gone.
    engine::Ref<UIAnim> self(this);
    auto positive = [self] {
        if (UIAnim* a = self.get()) a->Positive();
    };
    auto negative = [self] {
        if (UIAnim* a = self.get()) a->Negative();
    };
    if (eventType == UIEvent::Click) {
        button.PointerDown.addListener(positive);
        button.PointerUp.addListener(negative);
    } else if (eventType == UIEvent::Hover) {
        button.MouseEnter.addListener(positive);
        button.MouseExit.addListener(negative);
    }
}

} // namespace Zemra::UI
