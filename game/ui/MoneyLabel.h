#pragma once

#include "game/ui/TrackableValueLabel.h"

namespace Zemra::UI {

/// The player's money, rounded, followed by "$" unless switched off.
class MoneyLabel : public TrackableValueLabel<float> {
  public:
    bool _useDollarPostfix = true;

    /// @return the player database's MoneyContainer, found or created on demand
    TrackableValue<float>& Trackable() override;
    std::string ValueToText(float value) override;
};

} // namespace Zemra::UI
