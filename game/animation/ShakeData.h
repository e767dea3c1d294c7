#pragma once
// The values of a feedback shake, kept in TweenSettings.

#include "game/animation/TweenData.h"

#include <cstdint>

namespace Zemra::Animations {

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
