#pragma once
// The OpenGL side of the Renderer (internal to engine/render). Only this class calls GL.

#include "RenderDevice.h"

#include <cstdint>
#include <vector>

namespace engine {

/// The GL objects behind a Renderer, keyed by the Renderer's slot indices; non-copyable. Needs the GL
/// context current on every call.
class GlBackend : public RenderDevice {
  public:
    /// Load GL functions and build shaders. @throw RenderError without a usable GL 3.3 context
    GlBackend();
    /// Deletes every GL object it made.
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    /// Upload the vertex and index buffers of a mesh into the slot (the slot must be free).
    void createMesh(std::uint32_t slot, const MeshData& data) override;
    /// Delete the slot's buffers; an unknown or empty slot is ignored.
    void destroyMesh(std::uint32_t slot) override;
    /// Upload an RGBA image into the slot as a repeating, mipmapped texture.
    void createTexture(std::uint32_t slot, const Image& image) override;
    /// Delete the slot's texture; an unknown or empty slot is ignored.
    void destroyTexture(std::uint32_t slot) override;

    /// Draw a frame; adds draw calls and triangles to the stats.
    void render(const Renderer::Frame& frame, FrameStats& stats) override;
    /// @return the back buffer's rectangle at origin of this size, rows top to bottom
    Image readPixels(glm::ivec2 origin, glm::ivec2 size) const override;

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    /// A variant of the mesh shaders: the bits say what its fragments do (kTextureVariant and so on).
    struct MeshProgram {
        unsigned id = 0;
        int viewProjection, lit, lightDirection, lightColor, ambient;
        int lightViewProjection, worldUv, shadowStrength, fogColor, fogRange, cameraPosition;
        std::uint64_t stamp = 0; ///< the MeshUniforms stamp it was last given
    };
    /// What every mesh variant of a camera pass is given.
    struct MeshUniforms {
        glm::mat4 viewProjection{1.0f}, lightViewProjection{1.0f};
        glm::vec3 lightDirection{0, -1, 0}, lightColor{1.0f}, ambient{0.0f}, cameraPosition{0.0f};
        glm::vec3 fogColor{0.0f};
        glm::vec2 fogRange{0.0f}; ///< start, 1 / (end - start)
        float shadowStrength = 0;
        int variant = 0;         ///< the pass's shadow and fog bits
        std::uint64_t stamp = 0; ///< changes with every pass
    };
    static constexpr int kTextureVariant = 1, kShadowsVariant = 2, kFogVariant = 4;
    struct LineProgram {
        unsigned id = 0;
        int viewProjection;
    };
    struct RectProgram {
        unsigned id = 0;
        int rect, screen, color, uvRect, radii, useTexture;
    };
    struct ParticleProgram {
        unsigned id = 0;
        int viewProjection, right, up, useTexture;
    };
    struct TextProgram {
        unsigned id = 0;
        int screen, color, sharpness;
    };
    struct ShadowProgram {
        unsigned id = 0;
        int lightViewProjection;
    };
    struct SkyProgram {
        unsigned id = 0;
        int inverseViewProjection, top, horizon, curve;
    };
    struct UiProgram {
        unsigned id = 0;
        int screen;
    };

    void drawShadowMap(const Renderer::Frame& frame, const Renderer::CameraPass& pass, FrameStats& stats);
    void drawPass(const Renderer::Frame& frame, const Renderer::CameraPass& pass, FrameStats& stats);
    /// The mesh program of the variant, linked on first use. @throw RenderError if it does not compile
    MeshProgram& meshProgram(int variant);
    /// Make the variant current and give it the pass's uniforms unless it has them.
    const MeshProgram& useMeshProgram(int variant);
    void drawMeshes(const std::vector<Renderer::DrawItem>& items, const std::vector<std::uint32_t>& order,
                    FrameStats& stats);
    /// Fill the instance buffer with the model matrix, normal matrix and colour of the items in order.
    void uploadInstances(const std::vector<Renderer::DrawItem>& items,
                         const std::vector<std::uint32_t>& order);
    /// Point the bound mesh's instance attributes at the instance buffer from instance `first` on.
    void bindInstances(std::size_t first) const;
    /// The sky gradient behind the opaque meshes; only above the horizon when the rest is cleared to it.
    void drawSky(const Atmosphere& air, const glm::mat4& viewProjection, bool aboveHorizonOnly,
                 FrameStats& stats);
    void drawParticles(const Renderer::CameraPass& pass, const glm::mat4& viewProjection, FrameStats& stats);
    void draw2D(const Renderer::Frame& frame, FrameStats& stats);
    void bindTexture(std::uint32_t textureSlotPlusOne) const;
    void drawUi(const Renderer::Frame& frame, const Renderer::Item2D& item);

    // programs
    MeshProgram meshPrograms_[8];
    MeshUniforms meshUniforms_;
    LineProgram line_;
    RectProgram rect_;
    TextProgram text_;
    UiProgram ui_;
    ParticleProgram particle_;
    ShadowProgram shadow_;
    SkyProgram sky_;
    // the shadow map
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    bool shadowComplete_ = false, shadowsReady_ = false;
    glm::mat4 lightViewProjection_{1.0f};
    Frustum lightVolume_;                ///< the shadow map's box in the world
    std::vector<std::uint8_t> receives_; ///< per draw of a drawMeshes call: inside the shadow map's box
    // instanced meshes: per instance a model matrix, a normal matrix and a colour
    static constexpr std::size_t kInstanceFloats = 16 + 9 + 4;
    unsigned instanceVbo_ = 0;
    std::vector<float> instances_;
    std::vector<std::uint32_t> casterOrder_;
    // resources, indexed by the Renderer's slots
    std::vector<GpuMesh> meshes_;
    std::vector<unsigned> textures_;
    // streaming geometry
    unsigned lineVao_ = 0, lineVbo_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0;
    unsigned textVao_ = 0, textVbo_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    std::size_t uiIndexQuads_ = 0; ///< quads the index buffer covers
    unsigned particleVao_ = 0, particleVbo_ = 0;
    unsigned skyVao_ = 0, skyVbo_ = 0;
    std::vector<float> skyCorners_; ///< the sky's triangles, corners in 0..1 of the viewport
};

} // namespace engine
