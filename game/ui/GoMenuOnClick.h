#pragma once

#include "game/ui/ButtonListener.h"

namespace Zemra::UI {

/// Back to the main menu.
class GoMenuOnClick : public ButtonListener {
  public:
    /// The scene loader's LoadMainMenu().
    void OnClick() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::UI
