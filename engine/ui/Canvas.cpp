/*
 * Blends the width and height ratios on a log2 scale into one UI scale factor.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::scaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float m = std::clamp(match, 0.0f, 1.0f);
    // Ratios 2 and 8 have logs 1 and 3; a match of 0.5 gives 2, so the scale is 4.
    const float logWidth = std::log2(screen.x / reference.x), logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

} // namespace engine
