/*
 * Resolves anchors, pivot and offsets into a plain rectangle in the parent's units.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

Rect RectTransform::placeIn(const Rect& parent) const {
    const glm::vec2 origin(parent.x, parent.y), size(parent.width, parent.height);
    const glm::vec2 lo = origin + anchorMin * size, hi = origin + anchorMax * size;
    const glm::vec2 own = (hi - lo) + sizeDelta;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    // Parent width 200, centred anchors and pivot, sizeDelta 100: pivotAt 100, min 50.
    const glm::vec2 min = pivotAt - own * pivot;
    return {min.x, min.y, own.x, own.y};
}

} // namespace engine
