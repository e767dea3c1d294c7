#pragma once
// A record of the gameplay settings.

#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"
#include "engine/render/components/MaterialAsset.h"
#include "engine/tween/Ease.h"
#include "game/animation/Presets.h"

#include <string>

namespace Zemra::Gameplay {

struct Road {
    float width = 0; ///< full width; steering keeps the player's local X within +-width/2
    static void describe(engine::Fields<Road>& f) { f.field("width", &Road::width); }
};

} // namespace Zemra::Gameplay
