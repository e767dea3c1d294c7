#pragma once

#include "engine/core/Component.h"

namespace Zemra::UI {

/// Moves its object under the first canvas of the scene at its first frame (world pose kept).
class CanvasChild : public engine::Component {
  public:
    void start() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::UI
