#pragma once
// Names of the level scenes: the main menu first in the build list, then levelScenePrefix followed by the
// level number in decimal digits without leading zeros.

#include <optional>
#include <string>
#include <string_view>

namespace Zemra {

class CoreSettings;

/// @return CoreSettings::Instance(), or the default settings while the asset cannot be loaded (that
/// failure is logged by CoreSettings itself)
const CoreSettings& CoreSettingsOrDefaults();

/// @return levelScenePrefix followed by levelNumber in decimal
std::string LevelSceneName(int levelNumber);

/// Read the level number from a level scene's name. Strict: the name is the prefix followed by decimal
/// digits only (no sign, no spaces, no leading zero) that make a number from 1 to the largest int.
/// @return the number, or nothing when the name is not of that form
std::optional<int> ParseLevelNumber(std::string_view sceneName, std::string_view prefix);

} // namespace Zemra
