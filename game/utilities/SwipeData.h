#pragma once

#include "game/utilities/SwipeDirection.h"

#include <glm/vec2.hpp>

namespace Zemra::Utilities {

/// One detected swipe: the latest point first, then the reference point it was measured from.
struct SwipeData {
    glm::vec2 startPosition{0.0f};
    glm::vec2 endPosition{0.0f};
    SwipeDirection direction = SwipeDirection::Up;
};

} // namespace Zemra::Utilities
