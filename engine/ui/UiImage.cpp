/*
 * Turns an image's fill settings into one shape for the builder, and tests points against that
 * shape. Drawing passes both the full rectangle and the part to show, while hit testing uses the
 * full rounded rectangle, so an almost empty bar still takes hits over its whole area.
 */
#include "engine/ui/UiImage.h"

#include "engine/ui/RoundedRect.h"
#include "engine/ui/UiBuilder.h"

namespace engine {

namespace {
CornerRadii scaled(const CornerRadii& r, float s) {
    return {r.topLeft * s, r.topRight * s, r.bottomRight * s, r.bottomLeft * s};
}
} // namespace

void UiImage::populate(UiBuilder& out, const Rect& rect, float alpha, float scale) const {
    Rect drawn = rect;
    float radial = 1.0f;
    const float f = fillAmount_;
    switch (fillMethod) {
    case FillMethod::None:
        break;
    case FillMethod::Horizontal:
        drawn.width = rect.width * f;
        // Keeps the right edge fixed: at width 200 and fill 0.25, 50 units are drawn, starting 150
        // further right.
        if (fillOrigin == 1) drawn.x = rect.x + rect.width - drawn.width;
        break;
    case FillMethod::Vertical:
        drawn.height = rect.height * f;
        if (fillOrigin == 1) drawn.y = rect.y + rect.height - drawn.height;
        break;
    case FillMethod::Radial:
        radial = f;
        // An empty radial fill adds no shape at all.
        if (f <= 0.0f) return;
        break;
    }
    glm::vec4 c = color;
    c.a *= alpha;
    out.shape(rect, drawn, c, out.sprite(sprite), scaled(cornerRadii(), scale), radial);
}

bool UiImage::hits(glm::vec2 point, const Rect& rect, float scale) const {
    const glm::vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    return roundedRectDistance(point - centre, {rect.width * 0.5f, rect.height * 0.5f},
                               scaled(cornerRadii(), scale)) <= 0.0f;
}

} // namespace engine
