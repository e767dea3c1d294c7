#pragma once
// The GPU side of a drawing Renderer: the objects behind the renderer's mesh and texture slots, and
// the drawing of a frame. The OpenGL one (GlBackend) is built into the window module
// (docs/architecture.md, "The window module"); a headless renderer has none.

#include "Renderer.h"

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

/// Keyed by the Renderer's slot indices; non-copyable. Needs its context current on every call.
class RenderDevice {
  public:
    RenderDevice() = default;
    /// Deletes every GPU object it made.
    virtual ~RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// Upload the vertex and index buffers of a mesh into the slot (the slot must be free).
    virtual void createMesh(std::uint32_t slot, const MeshData& data) = 0;
    /// Delete the slot's buffers; an unknown or empty slot is ignored.
    virtual void destroyMesh(std::uint32_t slot) = 0;
    /// Upload an RGBA image into the slot as a repeating, mipmapped texture.
    virtual void createTexture(std::uint32_t slot, const Image& image) = 0;
    /// Delete the slot's texture; an unknown or empty slot is ignored.
    virtual void destroyTexture(std::uint32_t slot) = 0;

    /// Draw a frame; adds draw calls and triangles to the stats.
    virtual void render(const Renderer::Frame& frame, FrameStats& stats) = 0;
    /// @return the back buffer's rectangle at origin of this size, rows top to bottom
    virtual Image readPixels(glm::ivec2 origin, glm::ivec2 size) const = 0;
};

} // namespace engine
