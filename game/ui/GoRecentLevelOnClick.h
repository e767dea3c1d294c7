#pragma once

#include "game/ui/ButtonListener.h"

namespace Zemra::UI {

/// On to the most recent level.
class GoRecentLevelOnClick : public ButtonListener {
  public:
    /// LoadLevel(RecentLevel) on the scene loader, RecentLevel from the level database.
    void OnClick() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::UI
