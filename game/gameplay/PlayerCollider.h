#pragma once

#include "engine/core/Component.h"

namespace Zemra {

/// Marks a piece of the player's stick: track objects react to touches of objects that carry it.
class PlayerCollider : public engine::Component {
  public:
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
