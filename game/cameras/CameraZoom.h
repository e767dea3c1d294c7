#pragma once
// The framing distance of the virtual camera on its object, as one number the rails add to and
// take from.

#include "engine/camera/components/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Zemra {

class CameraZoom : public engine::Component {
  public:
    /// @return the framing stage's camera distance (0 without a virtual camera)
    float Zoom();
    /// Set the framing stage's camera distance at once (ignored without a virtual camera).
    void Zoom(float distance);

    void start() override;
    bool wantsTicks() const override { return false; }

  private:
    engine::VirtualCamera* Camera();
    engine::Ref<engine::VirtualCamera> _vcam;
};

} // namespace Zemra
