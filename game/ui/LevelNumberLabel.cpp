/*
 * Builds the label from the level database, looked up at each enable; four passed levels show as
 * 5.
 */
#include "game/ui/LevelNumberLabel.h"

#include "game/core/FindLazy.h"
#include "game/core/LevelDatabase.h"

namespace Zemra {

void LevelNumberLabel::onEnable() {
    _levelDatabase = engine::Ref<LevelDatabase>(FindLazy<LevelDatabase>(this));
}

std::string LevelNumberLabel::GetText() {
    return _preText + std::to_string(_levelDatabase->PassedLevels1.Value() + 1);
}

} // namespace Zemra
