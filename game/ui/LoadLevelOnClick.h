#pragma once

#include "game/ui/ButtonListener.h"

namespace Zemra::UI {

/// On to a fixed level.
class LoadLevelOnClick : public ButtonListener {
  public:
    int levelNumber = 0; ///< the level to load

    /// LoadLevel(levelNumber) on the scene loader.
    void OnClick() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::UI
