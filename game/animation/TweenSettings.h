#pragma once
// The project-wide feedback tweens (resources/TweenSettings).

#include "game/animation/PunchData.h"
#include "game/animation/ShakeData.h"
#include "game/core/SingletonData.h"

namespace Zemra::Animations {

/// The punches and shakes that TweenSugar plays. The punches have defaults; the shakes come from the
/// asset only (a new instance has zero shakes, which end at once).
class TweenSettings : public SingletonData<TweenSettings> {
  public:
    PunchData UIPunch = Punch(0.3f, 0.2f, engine::Ease::InOutSine, 8, 1.0f);
    PunchData GameplayPunch = Punch(0.2f, 0.2f, engine::Ease::OutQuad, 10, 1.0f);
    ShakeData UIShake;
    ShakeData GameplayShake;

  private:
    static PunchData Punch(float duration, float amplitude, engine::Ease ease, int vibrato,
                           float elasticity) {
        PunchData p;
        p.duration = duration;
        p.amplitude = amplitude;
        p.ease = ease;
        p.vibrato = vibrato;
        p.elasticity = elasticity;
        return p;
    }
};

} // namespace Zemra::Animations
