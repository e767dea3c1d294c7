#pragma once
// The OpenGL side of the Renderer (internal to engine/render). Only this class calls GL.

#include "Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class GlBackend {
  public:
    /// Load GL functions and build shaders. @throw RenderError without a usable GL 3.3 context
    GlBackend();
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    void createMesh(std::uint32_t slot, const MeshData& data);
    void destroyMesh(std::uint32_t slot);
    void createTexture(std::uint32_t slot, const Image& image);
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
    struct ParticleProgram {
        unsigned id = 0;
        int viewProjection, right, up, useTexture;
    };
    struct TextProgram {
        unsigned id = 0;
        int screen, color, sharpness;
    };

    void drawPass(const Renderer::Frame& frame, const Renderer::CameraPass& pass, FrameStats& stats);
    void drawMeshes(const std::vector<Renderer::DrawItem>& items, const std::vector<std::uint32_t>& order,
                    FrameStats& stats);
    void drawParticles(const Renderer::CameraPass& pass, const glm::mat4& viewProjection, FrameStats& stats);
    void draw2D(const Renderer::Frame& frame, FrameStats& stats);
    void bindTexture(std::uint32_t textureSlotPlusOne) const;

    // programs
    MeshProgram mesh_;
    LineProgram line_;
    RectProgram rect_;
    TextProgram text_;
    ParticleProgram particle_;
    // resources, indexed by the Renderer's slots
    std::vector<GpuMesh> meshes_;
    std::vector<unsigned> textures_;
    // streaming geometry
    unsigned lineVao_ = 0, lineVbo_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0;
    unsigned textVao_ = 0, textVbo_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0;
};

} // namespace engine
