#pragma once
// The OpenGL side of the Renderer (internal to engine/render). Only this class calls GL.

#include "Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

/// The GL objects behind a Renderer, keyed by the Renderer's slot indices; non-copyable. Needs the GL
/// context current on every call.
class GlBackend {
  public:
    /// Load GL functions and build shaders. @throw RenderError without a usable GL 3.3 context
    GlBackend();
    /// Deletes every GL object it made.
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    /// Upload the vertex and index buffers of a mesh into the slot (the slot must be free).
    void createMesh(std::uint32_t slot, const MeshData& data);
    /// Delete the slot's buffers; an unknown or empty slot is ignored.
    void destroyMesh(std::uint32_t slot);
    /// Upload an RGBA image into the slot as a repeating, mipmapped texture.
    void createTexture(std::uint32_t slot, const Image& image);
    /// Delete the slot's texture; an unknown or empty slot is ignored.
    void destroyTexture(std::uint32_t slot);

    /// Draw a frame; adds draw calls and triangles to the stats.
    void render(const Renderer::Frame& frame, FrameStats& stats);
    /// @return the back buffer, rows top to bottom
    Image readPixels(glm::ivec2 size) const;

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct MeshProgram {
        unsigned id = 0;
        int model, viewProjection, normalMatrix, color, useTexture, lit, lightDirection, lightColor, ambient;
    };
    struct LineProgram {
        unsigned id = 0;
        int viewProjection;
    };
    struct RectProgram {
        unsigned id = 0;
        int rect, screen, color, uvRect, radii, useTexture;
    };
    struct TextProgram {
        unsigned id = 0;
        int screen, color, sharpness;
    };
    struct UiProgram {
        unsigned id = 0;
        int screen;
    };

    void drawPass(const Renderer::Frame& frame, const Renderer::CameraPass& pass, FrameStats& stats);
    void drawMeshes(const std::vector<Renderer::DrawItem>& items, const std::vector<std::uint32_t>& order,
                    FrameStats& stats);
    void draw2D(const Renderer::Frame& frame, FrameStats& stats);
    void bindTexture(std::uint32_t textureSlotPlusOne) const;
    void drawUi(const Renderer::Frame& frame, const Renderer::Item2D& item);

    // programs
    MeshProgram mesh_;
    LineProgram line_;
    RectProgram rect_;
    TextProgram text_;
    UiProgram ui_;
    // resources, indexed by the Renderer's slots
    std::vector<GpuMesh> meshes_;
    std::vector<unsigned> textures_;
    // streaming geometry
    unsigned lineVao_ = 0, lineVbo_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0;
    unsigned textVao_ = 0, textVbo_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    std::size_t uiIndexQuads_ = 0; ///< quads the index buffer covers
};

} // namespace engine
