/*
 * Writes the multiplier into the label whenever the object is enabled and then punches its own
 * transform. A scene without a LevelReward shows the text for 1.
 */
#include "game/track/MultiplierLabel.h"

#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "game/animation/TweenSugar.h"
#include "game/track/FinishMultiplier.h"
#include "game/track/LevelReward.h"

namespace Zemra {

void MultiplierLabel::onEnable() {
    LevelReward* reward = gameObject().world().findFirst<LevelReward>();
    if (auto* label = getComponentInChildren<engine::TextLabel>(true))
        label->text = FinishMultiplier::ShortDecimal(reward ? reward->multiplier : 1.0f);
    Utilities::TweenSugar::PunchUI(transform());
}

} // namespace Zemra
