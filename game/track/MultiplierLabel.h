#pragma once

#include "engine/core/Component.h"

namespace Zemra {

/// On the win window: shows the level's multiplier when the window opens.
class MultiplierLabel : public engine::Component {
  public:
    void onEnable() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
