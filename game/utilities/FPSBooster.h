#pragma once

#include "engine/core/Component.h"

namespace Zemra::Utilities {

/// Sets the window's frame-rate cap on its first frame.
class FPSBooster : public engine::Component {
  public:
    int _desiredFPS = 60;
    void start() override;
};

} // namespace Zemra::Utilities
