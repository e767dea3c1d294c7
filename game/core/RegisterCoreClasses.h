#pragma once

namespace Zemra {

/// Register the component and settings classes of the game flow core with the engine's class registry,
/// under their class names with their fields. Safe to call more than once.
void RegisterCoreClasses();

} // namespace Zemra
