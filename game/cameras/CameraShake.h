#pragma once
// Shakes the virtual camera on its object through the camera's noise stage: the amplitude starts at
// the profile's intensity and falls linearly to 0 over the profile's time.

#include "engine/camera/components/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/cameras/ShakeProfile.h"

namespace Zemra::Cameras {

class CameraShake : public engine::Component {
  public:
    /// The opening step of a shake (run by name after the profile's delay): set the gains, start the timer.
    void ShakeUsingProfile();
    /// @return the time left of the running shake, 0 when idle
    float ShakeTimer() const { return _shakeTimer; }

    void update() override;

  protected:
    /// Start a shake with this profile after its delay; a missing profile only binds the camera.
    void Shake(const engine::SettingsRef<ShakeProfile>& profile);

  private:
    engine::CameraNoise* Noise() const;

    engine::Ref<engine::VirtualCamera> _vcam;
    engine::SettingsRef<ShakeProfile> _shakeProfile;
    float _shakeTimer = 0;
};

} // namespace Zemra::Cameras
