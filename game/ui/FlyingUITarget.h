#pragma once

#include "engine/core/Component.h"

namespace Zemra {

/// Marks the money counter that the flying money icons fly to.
class FlyingUITarget : public engine::Component {
  public:
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
