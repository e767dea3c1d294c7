#pragma once
// The look of a scene: a palette settings asset (sky, fog, shadows and material colours) that the
// scene's Environment component names, so that a group of levels shares one palette.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/components/MaterialAsset.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

/// One material drawn in another colour under a palette (the material file stays as it is).
struct MaterialTint {
    MaterialRef material;  ///< the shared material asset ("materials/Road")
    glm::vec4 color{1.0f}; ///< RGBA drawn instead of the material's own colour
    /// The scene fields "material" and "color".
    static void describe(Fields<MaterialTint>& f) {
        f.field("material", &MaterialTint::material).field("color", &MaterialTint::color);
    }
};

/// A palette asset: resources/palettes/NAME.json, {"class": "Palette", "fields": {...}} (scene-format.md).
struct Palette {
    bool sky = true;                           ///< draw the sky gradient behind everything
    glm::vec3 skyTop{0.36f, 0.58f, 0.86f};     ///< RGB straight up
    glm::vec3 skyHorizon{0.82f, 0.89f, 0.95f}; ///< RGB at and below the horizon
    float skyCurve = 0.6f;                     ///< exponent of the blend from horizon to top (> 0)
    bool fog = true;                           ///< fade far meshes into fogColor
    glm::vec3 fogColor{0.82f, 0.89f, 0.95f};   ///< RGB of the far distance
    float fogStart = 40.0f;                    ///< metres from the camera
    float fogEnd = 160.0f;                     ///< metres from the camera (more than fogStart)
    bool shadows = true;                       ///< the scene's light casts shadows
    float shadowDistance = 60.0f;              ///< metres: side of the square the shadow map covers (> 0)
    float shadowStrength = 0.6f;               ///< 0..1: how much light a shadow takes away
    int shadowMapSize = 1024;                  ///< shadow map pixels per side, 64 to 4096
    float shadowCasterMaxWidth = 4.0f;         ///< metres: wider along both X and Z casts no shadow
    bool lighting = false;                     ///< replace the scene light's colour and the ambient colour
    glm::vec3 lightColor{1.0f, 0.96f, 0.9f};   ///< RGB of the light (times its intensity) when lighting
    glm::vec3 ambient{0.45f, 0.47f, 0.52f};    ///< RGB of the ambient light when lighting
    std::vector<MaterialTint> materials;       ///< materials drawn in the palette's colours

    /// @return the renderer's atmosphere of this palette
    Atmosphere atmosphere() const;
};

/// Names the palette of its scene; the first active one of the loaded scenes is drawn. Without one the
/// cameras clear to their background colour and nothing has fog or shadows.
class Environment : public Component {
  public:
    SettingsRef<Palette> palette; ///< the palette asset; none: as without an Environment
    /// @return false: the render system reads it each frame
    bool wantsTicks() const override { return false; }
};

} // namespace engine
