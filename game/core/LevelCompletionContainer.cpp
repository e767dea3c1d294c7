/*
 * Holds no state of its own: Get and Set go straight to the save store, and a stored 2 reads as
 * not completed.
 */
#include "game/core/LevelCompletionContainer.h"

#include "engine/store/SaveStore.h"
#include "engine/store/Stores.h"

namespace Zemra {

bool LevelCompletionContainer::Get(int levelNumber) const {
    return engine::Stores::saves().load<int>(KeyOf(levelNumber), 0) == LevelCompletionFlag;
}

void LevelCompletionContainer::Set(int levelNumber, bool state) {
    engine::Stores::saves().save<int>(KeyOf(levelNumber), state ? LevelCompletionFlag : 0);
}

} // namespace Zemra
