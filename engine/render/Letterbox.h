#pragma once
// Where a picture of a fixed shape sits in a framebuffer of another shape: as large as fits, centred,
// with bars at the sides (a wider framebuffer) or above and below (a taller one).

#include "RenderCamera.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

/// The picture's rectangle in the framebuffer (pixels, origin bottom-left).
struct LetterboxRect {
    glm::ivec2 origin{0}; ///< bottom-left corner of the picture
    glm::ivec2 size{1};   ///< width and height of the picture, each at least 1
};

/// @return the largest rectangle of the shape `aspect` (width / height, > 0) that fits `framebuffer`,
///         centred (whole pixels; the picture takes the whole framebuffer when the shapes differ by less
///         than a pixel). A framebuffer side below 1 counts as 1; an aspect of 0 or less gives the whole
///         framebuffer.
inline LetterboxRect letterbox(glm::ivec2 framebuffer, float aspect) {
    framebuffer = glm::max(framebuffer, glm::ivec2(1));
    if (!(aspect > 0)) return {{0, 0}, framebuffer};
    LetterboxRect r{{0, 0}, framebuffer};
    const float fbAspect = float(framebuffer.x) / float(framebuffer.y);
    if (fbAspect > aspect) {
        r.size.x = glm::max(1, int(float(framebuffer.y) * aspect + 0.5f));
        if (framebuffer.x - r.size.x < 2) r.size.x = framebuffer.x;
        r.origin.x = (framebuffer.x - r.size.x) / 2;
    } else {
        r.size.y = glm::max(1, int(float(framebuffer.x) / aspect + 0.5f));
        if (framebuffer.y - r.size.y < 2) r.size.y = framebuffer.y;
        r.origin.y = (framebuffer.y - r.size.y) / 2;
    }
    return r;
}

/// @return a framebuffer point (pixels, origin bottom-left) in the picture's pixels (outside the picture,
///         on a bar, the result lies outside 0..size)
inline glm::vec2 framebufferToPicture(const LetterboxRect& rect, glm::vec2 point) {
    return point - glm::vec2(rect.origin);
}

} // namespace engine
