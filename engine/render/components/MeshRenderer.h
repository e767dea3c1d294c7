#pragma once
// Draws the object's MeshFilter mesh with a material; knows whether any camera sees it.

#include "engine/core/Component.h"
#include "engine/render/components/MaterialAsset.h"

#include <memory>
#include <optional>

namespace engine {

class MeshRenderer : public Component {
  public:
    MaterialRef material; ///< shared material asset
    bool castShadows = false;

    /// @return the colour drawn: the renderer's own colour when set, else the material's
    glm::vec4 color() const;
    /// Give this renderer its own colour (the shared material stays as it is).
    void setColor(const glm::vec4& color);
    void clearColor() { colorOverride_.reset(); }
    /// Use another shared material (drops the own colour).
    void setMaterial(const MaterialRef& m) {
        material = m;
        colorOverride_.reset();
    }

    /// @return true when some camera saw it in the last rendered frame
    bool isVisible() const { return visible_; }
    bool wantsTicks() const override { return false; }

  private:
    friend class RenderSystem;
    std::optional<glm::vec4> colorOverride_;
    bool visible_ = false;
    bool everRendered_ = false;
};

/// The one directional light of a scene (the first active one is used).
class Light : public Component {
  public:
    glm::vec4 color{1, 0.96f, 0.9f, 1};
    float intensity = 1.0f;
    glm::vec4 ambient{0.45f, 0.47f, 0.52f, 1}; ///< ambient light of the scene
    bool wantsTicks() const override { return false; }
};

} // namespace engine
