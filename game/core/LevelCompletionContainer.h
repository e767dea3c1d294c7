#pragma once

#include <string>

namespace Zemra {

/// Which levels were completed: one integer per level in the save store, under Key followed by the level
/// number in decimal ("CompletedLevel_4"), LevelCompletionFlag when completed and 0 when not.
class LevelCompletionContainer {
  public:
    static constexpr const char* Key = "CompletedLevel_";
    static constexpr int LevelCompletionFlag = 1;

    /// @return the save key of the level's flag
    static std::string KeyOf(int levelNumber) { return Key + std::to_string(levelNumber); }

    /// @return true when the stored flag of the level is LevelCompletionFlag (absent reads as 0)
    bool Get(int levelNumber) const;
    /// Store LevelCompletionFlag for true and 0 for false.
    void Set(int levelNumber, bool state);
};

} // namespace Zemra
