#pragma once

#include "CameraMath.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// What one camera pass needs: matrices (see CameraMath.h), the pixel rectangle and how to clear it.
struct RenderCamera {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Viewport viewport; ///< pixels of the drawable, origin bottom-left
    glm::vec4 clearColor{0, 0, 0, 1};
    bool clearColorBuffer = true; ///< false: draw over what earlier passes left
    bool clearDepth = true;

    glm::mat4 viewProjection() const { return projection * view; }
};

} // namespace engine
