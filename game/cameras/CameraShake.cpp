/*
 * A shake runs in three steps: Shake stores the profile and schedules the opening step, that step
 * sets the gains and the timer, and update fades the amplitude while the timer runs. The fade
 * reads the stored profile, so a new Shake replaces it even before its own delay has passed.
 */
#include "game/cameras/CameraShake.h"

#include "engine/camera/components/VirtualCamera.h"
#include "engine/core/Time.h"
#include "game/core/PlayerSettings.h"

#include <algorithm>

namespace Zemra::Cameras {

engine::CameraNoise* CameraShake::Noise() const {
    engine::VirtualCamera* v = _vcam.get();
    return v ? &v->noise : nullptr;
}

void CameraShake::Shake(const engine::SettingsRef<ShakeProfile>& profile) {
    if (!_vcam) _vcam = getComponent<engine::VirtualCamera>();
    if (!profile) return;
    _shakeProfile = profile;
    invoke("ShakeUsingProfile", profile->delay);
}

void CameraShake::ShakeUsingProfile() {
    const ShakeProfile* p = _shakeProfile.get();
    engine::CameraNoise* noise = Noise();
    if (!p || !noise || PlayerSettings::ReducedMotion()) return; // reduced motion: no shake
    noise->frequencyGain = p->frequency;
    noise->amplitudeGain = p->intensity;
    _shakeTimer = p->time;
}

void CameraShake::update() {
    if (_shakeTimer <= 0) return;
    _shakeTimer -= engine::Time::deltaTime();
    const ShakeProfile* p = _shakeProfile.get();
    engine::CameraNoise* noise = Noise();
    if (!p || !noise) return;
    float t = p->time > 0 ? std::clamp(1.0f - _shakeTimer / p->time, 0.0f, 1.0f) : 1.0f;
    // With intensity 2, time 0.5 and 0.2 left, t is 0.6 and the amplitude 0.8. The last tick takes
    // the timer to zero or below, where the clamp holds t at 1 and the amplitude lands on 0.
    noise->amplitudeGain = p->intensity + (0.0f - p->intensity) * t;
}

} // namespace Zemra::Cameras
