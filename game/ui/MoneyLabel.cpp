/*
 * Feeds a label with the player's money and turns the amount into text, for example "25$" for
 * 25.0.
 */
#include "game/ui/MoneyLabel.h"

#include "engine/core/Errors.h"
#include "game/core/DataContainer.h"
#include "game/core/FindLazy.h"
#include "game/core/PlayerDatabase.h"
#include "game/utilities/ZMath.h"

namespace Zemra::UI {

TrackableValue<float>& MoneyLabel::Trackable() {
    PlayerDatabase* player = FindLazy<PlayerDatabase>(this);
    // The function returns a reference, so it has no empty result to give and throws instead.
    if (!player) throw engine::MissingReferenceError("MoneyLabel has no PlayerDatabase to show");
    return player->MoneyContainer();
}

std::string MoneyLabel::ValueToText(float value) {
    return std::to_string(Utilities::ZMath::Round(value)) + (_useDollarPostfix ? "$" : "");
}

} // namespace Zemra::UI
