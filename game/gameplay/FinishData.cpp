/*
 * Pairs each member of the record with a key of the same name, through which the engine's
 * reflection reaches it.
 */
#include "game/gameplay/FinishData.h"

namespace Zemra::Gameplay {

void FinishData::describe(engine::Fields<FinishData>& f) {
    f.field("multiplierLabelFadeOut", &FinishData::multiplierLabelFadeOut)
        .field("multiplierLabelFinishAlpha", &FinishData::multiplierLabelFinishAlpha)
        .field("moneyAnimationDuration", &FinishData::moneyAnimationDuration)
        .field("moneyLabelUpOffset", &FinishData::moneyLabelUpOffset);
}

} // namespace Zemra::Gameplay
