#pragma once
// One camera pass of the renderer.

#include "CameraMath.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// What one camera pass needs: matrices (see CameraMath.h), the pixel rectangle and how to clear it.
struct RenderCamera {
    glm::mat4 view{1.0f};             ///< world to camera space
    glm::mat4 projection{1.0f};       ///< camera to clip space
    Viewport viewport;                ///< pixels of the drawable, origin bottom-left
    glm::vec4 clearColor{0, 0, 0, 1}; ///< RGBA the viewport is cleared to when clearColorBuffer
    bool clearColorBuffer = true;     ///< false: draw over what earlier passes left
    bool clearDepth = true;           ///< false: depth-test against what earlier passes left

    /// @return projection * view: world to clip space
    glm::mat4 viewProjection() const { return projection * view; }
};

} // namespace engine
