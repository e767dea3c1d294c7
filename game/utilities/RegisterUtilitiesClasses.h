#pragma once

namespace Zemra::Utilities {
/// Register the utility components with the engine's class registry.
void RegisterUtilitiesClasses();
} // namespace Zemra::Utilities
