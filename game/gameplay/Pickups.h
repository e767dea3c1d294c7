/*
 * Plain data: two switches, both off until something sets them, and a static describe that offers
 * them by name to reflection.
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

struct Pickups {
    bool moneyBillsEnabled = false;
    bool sticksPointsEnabled = false;
    static void describe(engine::Fields<Pickups>& f);
};

} // namespace Zemra::Gameplay
