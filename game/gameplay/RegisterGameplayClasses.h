#pragma once

namespace Zemra::Gameplay {
/// Register the classes of the run (the stick, movement and every track object).
void RegisterGameplayClasses();
}
