#pragma once
// The values of a feedback punch, kept in TweenSettings.

#include "game/animation/TweenData.h"

#include <cstdint>

namespace Zemra::Animations {

/// A punch of the scale: swings towards start + amplitude and settles back on the start.
struct PunchData : TweenData {
    std::int32_t vibrato = 0; ///< swings over the duration
    float elasticity = 0;     ///< 0..1: how far it swings back past the start

    static void describe(engine::Fields<PunchData>& f) {
        describeCommon(f);
        f.field("vibrato", &PunchData::vibrato).field("elasticity", &PunchData::elasticity);
    }
};

} // namespace Zemra::Animations
