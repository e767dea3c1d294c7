/*
 * Shows a price and keeps the button interactive only while the player's money covers it. Enabling
 * it finds the PlayerDatabase and subscribes to its money; from then on a change of money or a new
 * cost runs through UpdateInteractivity().
 */
#include "game/ui/PurchaseButton.h"

#include "engine/ui/TextLabel.h"
#include "game/animation/GraphicFade.h"
#include "game/core/DataContainer.h"
#include "game/core/FindLazy.h"
#include "game/core/PlayerDatabase.h"
#include "game/utilities/ZMath.h"

#include <string>

namespace Zemra::UI {

void PurchaseButton::SetCost(float cost) {
    if (engine::TextLabel* label = priceLabel.get())
        label->text = std::to_string(Utilities::ZMath::Round(cost)) + "$";
    // Stored before the check below, which compares against _cost; the label shows the rounded
    // price, the check uses the exact one.
    _cost = cost;
    // The price changes what the money covers: look again now rather than at the next change of money.
    if (PlayerDatabase* player = _player.get()) UpdateInteractivity(player->MoneyContainer().Value());
}

void PurchaseButton::UpdateInteractivity(float money) {
    // Money equal to the cost is enough: 50 against 50 is interactive.
    SetInteractive(money >= _cost);
    for (const auto& ref : otherActivityAssociatedLabels)
        if (engine::TextLabel* label = ref.get())
            Animations::FadeGraphic(*label, _isInteractive ? 1.0f : _disabledAlpha, 0.0f);
}

void PurchaseButton::onEnable() {
    PlayerDatabase* player = RequireLazy<PlayerDatabase>(*this);
    if (!player) return;
    _player = engine::Ref<PlayerDatabase>(player);
    engine::Ref<PurchaseButton> self(this);
    _token = player->MoneyContainer().Changed.Subscribe([self](float money) {
        if (PurchaseButton* b = self.get()) b->UpdateInteractivity(money);
    });
    // Evaluates once at the start, without waiting for a change of money.
    UpdateInteractivity(player->MoneyContainer().Value());
}

void PurchaseButton::onDisable() {
    if (PlayerDatabase* player = _player.get()) player->MoneyContainer().Changed.Unsubscribe(_token);
    // Cleared so that SetCost() on a disabled button leaves its interactivity alone.
    _player.reset();
}

} // namespace Zemra::UI
