#pragma once
// Points the virtual camera on its object at the scene's first CameraMark at the first frame.

#include "engine/core/Component.h"

namespace Zemra::Cameras {

class CameraAutoFollow : public engine::Component {
  public:
    bool _follow = false; ///< make the mark the follow target
    bool _lookAt = false; ///< make the mark the look-at target

    /// Set the camera's targets to the first mark; nothing happens without a camera or a mark.
    void UpdateCameraTarget();

    void start() override { UpdateCameraTarget(); }
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::Cameras
