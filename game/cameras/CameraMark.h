#pragma once
// Marks the object that CameraAutoFollow points its camera at.

#include "engine/core/Component.h"

namespace Zemra {

class CameraMark : public engine::Component {
  public:
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
