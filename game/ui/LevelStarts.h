#pragma once
// The level-start counter that every level change adds to.

namespace Zemra::UI {

/// Add 1 to the player's ReloadsCount: the stored level-start counter, read through the scene's Player or,
/// in a scene without one, through a container of the same key.
void CountLevelStart();

} // namespace Zemra::UI
