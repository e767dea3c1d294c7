#pragma once
// How a mesh surface looks, and the scene's light.

#include "RenderHandles.h"

#include <glm/vec4.hpp>

namespace engine {

/// How a mesh surface looks. A scene's material file maps onto it one to one (see docs/rendering.md).
struct Material {
    glm::vec4 color{1.0f}; ///< RGBA, multiplied with the texture; alpha matters only when transparent
    TextureHandle texture; ///< empty: the colour alone
    bool lit = true; ///< shaded by the directional light and ambient colour; unlit shows the colour as is
    /// Alpha blended, drawn after opaque meshes from back to front, no depth writes.
    bool transparent = false;
    bool doubleSided = false; ///< also draw back faces (lit from the side they face)
};

/// The one directional light of a scene.
struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.0f, 0.5f}; ///< the way the light travels (need not be unit length)
    glm::vec3 color{1.0f};                  ///< RGB of the light
    float intensity = 1.0f;                 ///< multiplies color
};

} // namespace engine
