/*
 * Plain data: three floats that are zero until something fills them, and a static describe that
 * offers them by name to reflection.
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

struct Obstacles {
    float crashTimeScale = 0;
    float crashTimeDuration = 0;
    float railAngleFactor = 0;
    static void describe(engine::Fields<Obstacles>& f);
};

} // namespace Zemra::Gameplay
