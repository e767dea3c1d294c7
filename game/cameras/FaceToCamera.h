#pragma once
// Turns its object every frame so that its forward axis points at the main camera.

#include "engine/core/Component.h"

namespace Zemra {

class FaceToCamera : public engine::Component {
  public:
    void update() override;
};

} // namespace Zemra
