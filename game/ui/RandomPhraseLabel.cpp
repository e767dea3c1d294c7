/*
 * Writes a randomly picked phrase into the screen text, the world text or both on its object, and
 * throws if it has neither.
 */
#include "game/ui/RandomPhraseLabel.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/utilities/EnumerableSugar.h"

namespace Zemra {

void RandomPhraseLabel::start() {
    auto* uiText = getComponent<engine::UiText>();
    auto* worldText = getComponent<engine::WorldText>();
    if (!uiText && !worldText) throw engine::MissingReferenceError("text wanted to have default font");
    // Each label gets its own draw, so the two may show different phrases.
    if (uiText) uiText->text = Utilities::EnumerableSugar::GetRandomElement(_phrases);
    if (worldText) worldText->text = Utilities::EnumerableSugar::GetRandomElement(_phrases);
}

} // namespace Zemra
