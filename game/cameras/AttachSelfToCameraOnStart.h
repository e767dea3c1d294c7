#pragma once
// Becomes a child of the scene's camera on the first frame (screen-fixed effects such as the wind).

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace Zemra::Cameras {

class AttachSelfToCameraOnStart : public engine::Component {
  public:
    bool _isZeroLocalPosition = true; ///< sit at the camera's origin, else at swift
    glm::vec3 swift{0.0f};            ///< local offset under the camera when not at its origin

    void start() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::Cameras
