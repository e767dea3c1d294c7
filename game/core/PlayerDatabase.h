#pragma once

#include "engine/core/Component.h"
#include "game/core/DataContainer.h"
#include "game/core/ILazy.h"

namespace Zemra {

/// The player's money. A lazy service.
class PlayerDatabase : public engine::Component, public ILazy {
  public:
    /// @return the money, a keyless float container (default 0). Writers add to the value as read and
    /// write the sum back.
    DataContainer<float>& MoneyContainer() { return _moneyContainer; }

    bool wantsTicks() const override { return false; }

  private:
    DataContainer<float> _moneyContainer{0.0f};
};

} // namespace Zemra
