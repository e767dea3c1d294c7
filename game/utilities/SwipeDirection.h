#pragma once

namespace Zemra::Utilities {

/// The four directions of a swipe.
enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

} // namespace Zemra::Utilities
