#pragma once

#include "engine/core/Ref.h"
#include "game/core/GuardedEvent.h"
#include "game/ui/ZButton.h"

#include <vector>

namespace engine {
class TextLabel;
}

namespace Zemra {
class PlayerDatabase;
}

namespace Zemra::UI {

/// A button with a price: interactive only while the player's money covers it.
class PurchaseButton : public ZButton {
  public:
    engine::Ref<engine::TextLabel> priceLabel;
    std::vector<engine::Ref<engine::TextLabel>> otherActivityAssociatedLabels; ///< dimmed with the button

    float Cost() const { return _cost; }
    /// Show the price (rounded, followed by "$") and keep it; while enabled, also re-evaluate the
    /// interactivity against the money at once.
    void SetCost(float cost);
    /// Interactive when money covers the cost; the associated labels get alpha 1 or the disabled alpha.
    void UpdateInteractivity(float money);

    // engine hooks
    void onEnable() override;
    void onDisable() override;

  private:
    float _cost = 0.0f;
    engine::Ref<PlayerDatabase> _player; ///< whose MoneyContainer is listened to, while enabled
    GuardedEvent<float>::Token _token = 0;
};

} // namespace Zemra::UI
