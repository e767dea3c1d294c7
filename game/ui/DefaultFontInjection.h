#pragma once

#include "engine/core/Component.h"

namespace Zemra {

/// Marks a label for the default font; no behaviour (every label draws with the game's font).
class DefaultFontInjection : public engine::Component {
  public:
    bool _isOn = true;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
