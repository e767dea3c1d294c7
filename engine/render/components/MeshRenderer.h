#pragma once
// Draws the object's MeshFilter mesh with a material; knows whether any camera sees it.

#include "engine/core/Component.h"
#include "engine/render/components/MaterialAsset.h"

#include <memory>
#include <optional>

namespace engine {

/// Draws its object's MeshFilter mesh for every camera; without a MeshFilter (or with an empty mesh)
/// it draws nothing and is never visible.
class MeshRenderer : public Component {
  public:
    MaterialRef material;    ///< shared material asset; none: white, lit, opaque, single-sided
    bool castShadows = true; ///< drawn into the shadow map when the scene's palette has shadows

    /// @return the colour drawn: the renderer's own colour when set, else the material's
    glm::vec4 color() const;
    /// Give this renderer its own colour (the shared material stays as it is).
    void setColor(const glm::vec4& color);
    /// Drop the own colour: the material's colour (or white without a material) shows again.
    void clearColor() { colorOverride_.reset(); }
    /// Use another shared material (drops the own colour).
    void setMaterial(const MaterialRef& m) {
        material = m;
        colorOverride_.reset();
    }

    /// @return true when some camera saw it in the last rendered frame (false before the first one).
    /// Its object's components hear onBecameVisible / onBecameInvisible when this changes.
    bool isVisible() const {
        if (!tracked_) watch();
        return visible_;
    }
    /// @return false: drawing is done by the render system, not by ticks
    bool wantsTicks() const override { return false; }

  private:
    friend class RenderSystem;
    /// Have the render system keep this renderer's visibility from now on (headless runs test only the
    /// renderers someone listens to or asks about).
    void watch() const;
    std::optional<glm::vec4> colorOverride_;
    Handle filter_; ///< the MeshFilter found last on the object (it stays the first one while it lives)
    bool visible_ = false;
    bool everRendered_ = false;
    bool tracked_ = false;            ///< tested in every headless pass (see RenderSystem)
    std::uint64_t untrackedPass_ = 0; ///< the last headless pass that listed it without testing it
};

/// The one directional light of a scene (the first active one is used).
/// It shines along its object's forward (+Z). Without an active light the renderer keeps the lighting it
/// had last.
class Light : public Component {
  public:
    glm::vec4 color{1, 0.96f, 0.9f, 1};        ///< RGB of the light (alpha unused)
    float intensity = 1.0f;                    ///< multiplies color
    glm::vec4 ambient{0.45f, 0.47f, 0.52f, 1}; ///< ambient light of the scene (RGB; alpha unused)
    /// @return false: the render system reads the light each frame
    bool wantsTicks() const override { return false; }
};

} // namespace engine
