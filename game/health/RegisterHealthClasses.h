#pragma once

namespace Zemra::Gameplay {

/// Register Health, HealthBar and the HealthData settings class with the engine's class registry, under
/// their class names with their fields. Safe to call more than once.
void RegisterHealthClasses();

} // namespace Zemra::Gameplay
