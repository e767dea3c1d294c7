/*
 * Plain settings record, held by GameplaySettings as its finish part.
 */
#pragma once
// A record of the gameplay settings.

#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"
#include "engine/render/components/MaterialAsset.h"
#include "engine/tween/Ease.h"
#include "game/animation/Presets.h"

#include <string>

namespace Zemra::Gameplay {

struct FinishData {
    AnimationSettings::Move multiplierLabelFadeOut;
    float multiplierLabelFinishAlpha = 0;
    float moneyAnimationDuration = 0;
    float moneyLabelUpOffset = 0;
    // A new member also needs an entry in describe(), or reflection does not know of it.
    static void describe(engine::Fields<FinishData>& f);
};

} // namespace Zemra::Gameplay
