#pragma once
// How a mesh surface looks, and the scene's light.

#include "RenderHandles.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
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
    bool castShadows = true;  ///< drawn into the shadow map when shadows are on (opaque meshes only)
    /// Metres of world X and Z per repeat of the texture, laid from above (u = x / scale.x + 0.5,
    /// v = z / scale.y), so markings run on across meshes of any length; (0, 0): the mesh's own uv.
    glm::vec2 textureWorldScale{0.0f};
};

/// The one directional light of a scene.
struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.0f, 0.5f}; ///< the way the light travels (need not be unit length)
    glm::vec3 color{1.0f};                  ///< RGB of the light
    float intensity = 1.0f;                 ///< multiplies color
};

/// The air of a scene: a sky gradient behind everything, distance fog over lit and unlit meshes, and
/// shadows of the directional light. Everything is off by default (the camera's clear colour shows).
struct Atmosphere {
    bool sky = false;                          ///< draw the gradient where no mesh covers the screen
    glm::vec3 skyTop{0.36f, 0.58f, 0.86f};     ///< RGB straight up
    glm::vec3 skyHorizon{0.82f, 0.89f, 0.95f}; ///< RGB at the horizon (and below it)
    float skyCurve = 0.6f; ///< exponent of the blend from horizon to top (smaller: more top)
    bool fog = false;      ///< blend meshes towards fogColor with distance
    glm::vec3 fogColor{0.82f, 0.89f, 0.95f}; ///< RGB of the far distance (usually the horizon's)
    float fogStart = 40.0f;                  ///< metres from the camera where fog begins
    float fogEnd = 160.0f;                   ///< metres where meshes are all fog
    bool shadows = false;                    ///< the light casts shadows (from meshes with castShadows)
    float shadowDistance = 60.0f;            ///< metres: side of the square the shadow map covers
    float shadowStrength = 0.7f;             ///< 0..1: how much of the light a shadow takes away
    int shadowMapSize = 1024;                ///< pixels per side of the shadow map (64 .. 4096)
    /// Metres: a mesh whose world box is wider than this along both X and Z casts no shadow (roofs,
    /// roads, walls: slabs that would only shadow themselves and the ground far below); 0: no limit.
    float shadowCasterMaxWidth = 4.0f;
};

} // namespace engine
