#pragma once

#include "engine/core/Component.h"

#include <optional>
#include <string>

namespace Zemra {

/// States the number of the level that its scene holds; every level scene carries exactly one. An unset
/// number (-1) is filled in from the scene's name when the scene loads (see CoreValidators.h).
class Level : public engine::Component {
  public:
    /// The value of an unset _levelNumber.
    static constexpr int UnsetLevelNumber = -1;

    /// @return the first active Level of the loaded scenes, or null (the main menu has none)
    static Level* Find();

    /// @return the number clamped to 1..CountOfLevelsInGame; a number below 1 or above the count prints a
    /// red message on every read
    int LevelNumber() const;
    /// @return true when the raw number is exactly CountOfLevelsInGame (not the clamped one)
    bool IsLast() const;

    /// @return the raw number as set in the scene or filled in from its name
    int RawLevelNumber() const { return _levelNumber; }
    void SetLevelNumber(int number) { _levelNumber = number; }

    /// Fill an unset number from the scene's name (prefix followed by the number). Does nothing when the
    /// number is set or the name does not start with the prefix.
    /// @return an error for a name whose remainder is not a level number; the number is then set to 1
    std::optional<std::string> FillLevelNumberFromSceneName(const std::string& sceneName);

    bool wantsTicks() const override { return false; }

  private:
    friend void RegisterCoreClasses();

    int _levelNumber = UnsetLevelNumber;
};

} // namespace Zemra
