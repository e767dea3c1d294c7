#pragma once

namespace Zemra::Gameplay {
/// Register the classes of the player (the stick, its pieces, movement, the run start) and the
/// interactor bases that track objects build on.
void RegisterGameplayClasses();
} // namespace Zemra::Gameplay
