#pragma once
// The values of a feedback punch or shake, kept in TweenSettings.

#include "engine/core/Reflect.h"
#include "game/animation/EaseNames.h"

#include <cstdint>

namespace Zemra::Animations {

/// What every feedback tween has. A new record is all zero; its ease is the tween facility's own
/// default (OutQuad), which is what "no ease chosen" means there.
struct TweenData {
    float duration = 0;  ///< seconds
    float amplitude = 0; ///< size of the effect on every axis
    engine::Ease ease = engine::Ease::OutQuad;

  protected:
    /// Declares the three common fields for a derived record's describe().
    template <class T> static void describeCommon(engine::Fields<T>& f) {
        f.field("duration", static_cast<float T::*>(&TweenData::duration))
            .field("amplitude", static_cast<float T::*>(&TweenData::amplitude))
            .field("ease", static_cast<engine::Ease T::*>(&TweenData::ease));
    }
};

/// A punch of the scale: swings towards start + amplitude and settles back on the start.
struct PunchData : TweenData {
    std::int32_t vibrato = 0; ///< swings over the duration
    float elasticity = 0;     ///< 0..1: how far it swings back past the start

    static void describe(engine::Fields<PunchData>& f) {
        describeCommon(f);
        f.field("vibrato", &PunchData::vibrato).field("elasticity", &PunchData::elasticity);
    }
};

/// A shake of the position around where it is, fading out.
struct ShakeData : TweenData {
    std::int32_t vibrato = 0; ///< direction changes over the duration
    float randomness = 0;     ///< degrees of random turn between directions

    static void describe(engine::Fields<ShakeData>& f) {
        describeCommon(f);
        f.field("vibrato", &ShakeData::vibrato).field("randomness", &ShakeData::randomness);
    }
};

} // namespace Zemra::Animations
