/*
 * Builds level scene names and reads the numbers back, so ParseLevelNumber undoes LevelSceneName
 * for numbers from 1 up under the same prefix.
 */
#include "game/core/LevelScenes.h"

#include "game/core/CoreSettings.h"

#include <charconv>

namespace Zemra {

const CoreSettings& CoreSettingsOrDefaults() {
    // Built once and kept, so the returned reference stays valid; Instance is still asked on each
    // call.
    static const CoreSettings defaults;
    const CoreSettings* settings = CoreSettings::Instance();
    return settings ? *settings : defaults;
}

std::string LevelSceneName(int levelNumber) {
    return CoreSettingsOrDefaults().levelScenePrefix + std::to_string(levelNumber);
}

std::optional<int> ParseLevelNumber(std::string_view sceneName, std::string_view prefix) {
    if (!sceneName.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = sceneName.substr(prefix.size());
    // from_chars would accept a minus sign and leading zeros, so the first character is checked
    // here: "-3" and "07" give nothing.
    if (digits.empty() || digits.front() < '1' || digits.front() > '9') return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops at the first non-digit and reports values that do not fit.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

} // namespace Zemra
