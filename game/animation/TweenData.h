#pragma once
// The values of a feedback punch or shake, kept in TweenSettings.

#include "engine/core/Reflect.h"
#include "game/animation/EaseNames.h"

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

} // namespace Zemra::Animations
