#pragma once
// The renderer: meshes, textures, per-frame draw submissions, debug lines, a 2D layer and screenshots.
//
// A frame: beginFrame(drawable size), then for each camera setCamera() followed by its draw() and
// drawLine() calls, 2D calls at any point, then endFrame() draws it all (camera passes in order,
// opaque meshes, then transparent ones from back to front, then lines; the 2D layer last, in call
// order). The window swaps buffers afterwards; readPixels() between endFrame() and the swap reads
// what was drawn.
//
// The OpenGL backend needs a current OpenGL 3.3 core context and uses only what OpenGL ES 3.0 also
// has. The headless backend touches no GL at all: it keeps meshes (with bounds), textures (with
// sizes), fonts and submissions, answers visibility, and draws nothing.

#include "Bounds.h"
#include "Draw2D.h"
#include "Font.h"
#include "Image.h"
#include "Material.h"
#include "MeshData.h"
#include "ParticleQuad.h"
#include "Primitives.h"
#include "RenderCamera.h"
#include "RenderHandles.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GlBackend;

/// Counts of the last finished frame.
struct FrameStats {
    int meshesSubmitted = 0; ///< draw() calls
    int meshesCulled = 0;    ///< of those, outside their camera's view volume
    int drawCalls = 0;       ///< GL draw calls issued (0 headless)
    int triangles = 0;       ///< triangles of the meshes drawn
    int lines = 0;
    int items2D = 0;         ///< rectangles and texts
    int particleBatches = 0; ///< drawParticles() calls (one GL draw call each)
    int particles = 0;       ///< quads in those batches
};

/// Owns GPU resources; not copyable. Handles from one renderer mean nothing to another.
class Renderer {
  public:
    enum class Backend {
        OpenGl,  ///< draws through the current GL context
        Headless ///< no GL; keeps resources and submissions only
    };

    /// @throw RenderError when the OpenGL backend cannot start (no context, GL older than 3.3, shader
    /// failure)
    explicit Renderer(Backend backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Backend backend() const { return backend_; }

    // meshes
    /// Upload a mesh. @return its handle
    MeshHandle createMesh(const MeshData& data);
    /// @return the shared mesh of a built-in primitive (made on first use)
    MeshHandle primitive(Primitive primitive);
    /// Load an OBJ file; the same path gives the same handle while that mesh lives.
    /// @throw RenderError "<file>:<line>: ..." for a malformed file
    MeshHandle loadMesh(const std::string& objPath);
    /// Free a mesh; its handle (and copies) become stale. An empty or stale handle is ignored.
    void destroyMesh(MeshHandle mesh);
    bool isValid(MeshHandle mesh) const;
    /// @return the mesh's box in its own space. @throw RenderError for an empty or stale handle
    Aabb meshBounds(MeshHandle mesh) const;

    // textures
    /// Upload an image (rows top to bottom; uv (0, 0) is its bottom-left). Repeats, mipmapped.
    TextureHandle createTexture(const Image& image);
    /// Load a PNG (or JPEG, TGA, BMP); the same path gives the same handle while that texture lives.
    /// @throw RenderError naming the file
    TextureHandle loadTexture(const std::string& path);
    /// Free a texture; its handle becomes stale. An empty or stale handle is ignored.
    void destroyTexture(TextureHandle texture);
    bool isValid(TextureHandle texture) const;
    /// @return width and height in pixels. @throw RenderError for an empty or stale handle
    glm::ivec2 textureSize(TextureHandle texture) const;

    // frame
    /// Start a frame for a drawable of this many pixels; forgets the previous frame's submissions.
    void beginFrame(glm::ivec2 drawableSize);
    /// Start a camera pass; the draws and lines after it belong to this camera.
    void setCamera(const RenderCamera& camera);
    /// The light and the ambient colour for every lit material (kept across frames).
    void setLighting(const DirectionalLight& light, const glm::vec3& ambient);
    /// Submit a mesh for the current camera pass.
    /// @return true when its bounds lie (at least partly) inside the camera's view volume; culled otherwise
    /// @throw RenderError for a stale mesh or texture handle, or before setCamera() in this frame
    bool draw(MeshHandle mesh, const Material& material, const glm::mat4& model);
    /// A debug line for the current camera pass (depth tested, one pixel wide).
    /// @throw RenderError before setCamera() in this frame
    void drawLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);
    /// Submit camera-facing quads for the current camera pass, drawn in one draw call after the
    /// transparent meshes (depth tested, not depth written). An empty batch is ignored.
    /// @throw RenderError for a stale texture handle, or before setCamera() in this frame
    void drawParticles(const ParticleQuad* quads, std::size_t count, ParticleBlend blend,
                       TextureHandle texture = {});
    /// Draw everything submitted since beginFrame(). Does not swap.
    void endFrame();
    /// @return the counts of the last endFrame()
    const FrameStats& lastFrameStats() const { return stats_; }

    // 2D layer (drawable pixels, origin bottom-left, drawn after all camera passes in call order)
    /// A filled rectangle, optionally textured (uvRect = u0, v0, u1, v1) and with rounded corners.
    void drawRect2D(const Rect& rect, const glm::vec4& color, TextureHandle texture = {},
                    const CornerRadii& radii = {}, const glm::vec4& uvRect = {0, 0, 1, 1});
    /// A line or block of UTF-8 text ('\n' breaks lines); `position` is the aligned point.
    void drawText(std::string_view text, glm::vec2 position, float pixelSize, const glm::vec4& color,
                  TextAlign align = {}, FontStyle style = FontStyle::Regular);
    /// @return width of the widest line and height of the block in pixels (works headless too)
    glm::vec2 measureText(std::string_view text, float pixelSize, FontStyle style = FontStyle::Regular) const;

    // screenshots
    /// @return the drawable's pixels (rows top to bottom) as drawn by the last endFrame(); empty headless
    Image readPixels() const;
    /// Write readPixels() as a PNG. @throw RenderError when headless or when the file cannot be written
    void saveScreenshot(const std::string& path) const;

    /// What one frame hands the backend. Public for the backend only.
    struct DrawItem {
        std::uint32_t mesh;    ///< slot
        std::uint32_t texture; ///< slot + 1, 0 for none
        Material material;
        glm::mat4 model;
        float depth; ///< along the camera's forward, for sorting
    };
    struct LineVertex {
        glm::vec3 position;
        glm::vec4 color;
    };
    struct ParticleBatch {
        std::uint32_t first, count; ///< range in CameraPass::particles
        ParticleBlend blend;
        std::uint32_t texture; ///< slot + 1, 0 for the built-in soft disc
    };
    struct CameraPass {
        RenderCamera camera;
        Frustum frustum; ///< of camera, for culling
        std::vector<DrawItem> opaque, transparent;
        std::vector<std::uint32_t> opaqueOrder, transparentOrder; ///< drawing order: indices into the lists
        std::vector<LineVertex> lines;
        std::vector<ParticleQuad> particles; ///< every batch's quads, back to back
        std::vector<ParticleBatch> particleBatches;
    };
    struct Item2D {
        enum class Kind { Rect, Text } kind;
        Rect rect;
        glm::vec4 color;
        std::uint32_t texture; ///< slot + 1, 0 for none; text: the font atlas
        CornerRadii radii;
        glm::vec4 uvRect;
        std::size_t firstGlyph, glyphCount; ///< text: range in Frame::glyphs
        float sharpness;                    ///< text: screen pixels per atlas pixel
    };
    struct Frame {
        glm::ivec2 drawableSize{0};
        DirectionalLight light;
        glm::vec3 ambient{0.4f};
        std::vector<CameraPass> passes;
        std::vector<Item2D> items2D;
        std::vector<GlyphQuad> glyphs;
    };

  private:
    struct MeshSlot {
        std::uint32_t generation = 0;
        bool alive = false;
        Aabb bounds;
        int triangles = 0;
        std::string path; ///< loaded from, for the cache
    };
    struct TextureSlot {
        std::uint32_t generation = 0;
        bool alive = false;
        glm::ivec2 size{0};
        std::string path;
    };

    const MeshSlot& meshSlot(MeshHandle mesh) const;
    const TextureSlot& textureSlot(TextureHandle texture) const;
    CameraPass& currentPass(const char* call);
    const Font& font(FontStyle style) const;
    std::uint32_t fontTexture(FontStyle style);

    Backend backend_;
    std::unique_ptr<GlBackend> gl_; ///< null headless
    // resources
    std::vector<MeshSlot> meshes_;
    std::vector<TextureSlot> textures_;
    std::map<std::string, MeshHandle> meshByPath_;
    std::map<std::string, TextureHandle> textureByPath_;
    std::array<MeshHandle, 6> primitives_{};
    mutable std::array<std::unique_ptr<Font>, 2> fonts_;
    std::array<TextureHandle, 2> fontTextures_{};
    // frame
    Frame frame_;
    std::vector<CameraPass> recycled_; ///< passes of earlier frames, kept for their capacity
    bool inFrame_ = false;
    int submitted_ = 0, culled_ = 0; ///< of the frame in progress
    FrameStats stats_;               ///< of the last finished frame
};

} // namespace engine
