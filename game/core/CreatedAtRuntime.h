#pragma once

#include <string_view>

namespace Zemra {

/// Appended to the name of every scene object that the game creates on demand (services, folders),
/// so that such objects stand out from the ones placed in the scene.
inline constexpr std::string_view CreatedAtRuntimeSuffix = " [created at runtime]";

} // namespace Zemra
