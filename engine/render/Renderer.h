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
#include "SlotPool.h"
#include "UiAtlas.h"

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

class RenderDevice;

/// Counts of the last finished frame.
struct FrameStats {
    int meshesSubmitted = 0; ///< draw() calls
    int meshesCulled = 0;    ///< of those, outside their camera's view volume
    int drawCalls = 0;       ///< GL draw calls issued (0 headless)
    int triangles = 0;       ///< triangles of the meshes drawn
    int lines = 0;           ///< debug lines of all camera passes
    int items2D = 0;         ///< rectangles, texts and UI batches
    int uiQuads = 0;         ///< quads of the UI batches
    int batches2D = 0;       ///< draw calls of the 2D layer (each 2D item is one, also headless)
    int particleBatches = 0; ///< drawParticles() calls (one GL draw call each)
    int particles = 0;       ///< quads in those batches
    int shadowCasters = 0;   ///< meshes drawn into the shadow map (each one draw call)
};

/// Owns GPU resources; not copyable. Handles from one renderer mean nothing to another.
class Renderer {
  public:
    /// Where the renderer draws; fixed at construction.
    enum class Backend {
        OpenGl,  ///< draws through the current GL context
        Headless ///< no GL; keeps resources and submissions only
    };

    /// A renderer of this backend; a drawing one (Backend::OpenGl) needs its device, so this makes
    /// headless ones. @throw RenderError for Backend::OpenGl
    explicit Renderer(Backend backend);
    /// A renderer that draws through this device (Backend::OpenGl; the window module makes the OpenGL
    /// device). @throw RenderError for a null device
    explicit Renderer(std::unique_ptr<RenderDevice> device);
    /// Frees every mesh and texture it made (OpenGL: the context must still be current).
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// @return the backend chosen at construction
    Backend backend() const { return backend_; }

    // meshes
    /// Upload a mesh (its indices must lie inside its vertices; this is not checked).
    /// @return its handle, never empty
    MeshHandle createMesh(const MeshData& data);
    /// @return the shared mesh of a built-in primitive (made on first use)
    MeshHandle primitive(Primitive primitive);
    /// Load an OBJ file; the same path gives the same handle while that mesh lives.
    /// @throw RenderError "<file>:<line>: ..." for a malformed file
    MeshHandle loadMesh(const std::string& objPath);
    /// Free a mesh; its handle (and copies) become stale. An empty or stale handle is ignored.
    void destroyMesh(MeshHandle mesh);
    /// @return true when the handle is not empty and its mesh has not been destroyed
    bool isValid(MeshHandle mesh) const;
    /// @return the mesh's box in its own space. @throw RenderError for an empty or stale handle
    Aabb meshBounds(MeshHandle mesh) const;

    // textures
    /// Upload an image (rows top to bottom; uv (0, 0) is its bottom-left). Repeats, mipmapped.
    /// @return its handle, never empty. @throw RenderError for an empty image or one whose pixel count
    /// does not match its size
    TextureHandle createTexture(const Image& image);
    /// Load a PNG (or JPEG, TGA, BMP); the same path gives the same handle while that texture lives.
    /// @throw RenderError naming the file (unreadable or not an image)
    TextureHandle loadTexture(const std::string& path);
    /// Free a texture; its handle becomes stale. An empty or stale handle is ignored.
    void destroyTexture(TextureHandle texture);
    /// @return true when the handle is not empty and its texture has not been destroyed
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
    /// Sky, fog and shadows for the camera passes (kept across frames; see Atmosphere). The shadow map
    /// follows the first camera pass: it covers the ground in front of that camera.
    void setAtmosphere(const Atmosphere& atmosphere);
    /// @return the atmosphere as last set
    const Atmosphere& atmosphere() const { return frame_.atmosphere; }
    /// Where the frames go in the window's framebuffer: the drawable of beginFrame() is placed with its
    /// bottom-left at `origin` of a framebuffer of `framebufferSize` pixels, and the rest of it (the bars
    /// of a letterbox) is cleared black. readPixels() reads the drawable only. Kept across frames; by
    /// default the drawable is the whole framebuffer.
    void setOutput(glm::ivec2 framebufferSize, glm::ivec2 origin);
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
    /// @throw RenderError for a stale texture handle
    void drawRect2D(const Rect& rect, const glm::vec4& color, TextureHandle texture = {},
                    const CornerRadii& radii = {}, const glm::vec4& uvRect = {0, 0, 1, 1});
    /// A line or block of UTF-8 text ('\n' breaks lines); `position` is the aligned point.
    /// @throw RenderError when the font file cannot be loaded (it is loaded on first use)
    void drawText(std::string_view text, glm::vec2 position, float pixelSize, const glm::vec4& color,
                  TextAlign align = {}, FontStyle style = FontStyle::Regular);
    /// @return width of the widest line and height of the block in pixels (works headless too).
    /// @throw RenderError when the font file cannot be loaded
    glm::vec2 measureText(std::string_view text, float pixelSize, FontStyle style = FontStyle::Regular) const;

    // UI layer: quads that all sample one shared atlas (a white block, the fonts, the sprites), so a run
    // of them is one draw call; drawn in 2D order with the rectangles and texts above
    /// @return the UI atlas (also headless, where layouts read regions from it)
    UiAtlas& uiAtlas() { return uiAtlas_; }
    /// @return the font of a style, loaded on first use. @throw RenderError when the font cannot be read
    const Font& uiFont(FontStyle style) const { return font(style); }
    /// @return where the font's distance field sits in the UI atlas (placed on first use)
    const AtlasRegion& uiFontRegion(FontStyle style);
    /// @return where a picture file sits in the UI atlas (loaded and placed on first use; the same path
    /// gives the same region). @throw RenderError naming the file when it cannot be read or placed
    const AtlasRegion& uiSprite(const std::string& path);
    /// Submit UI quads (four vertices each, see UiVertex) as one batch. An empty list adds nothing.
    void drawUi(const std::vector<UiVertex>& vertices);

    // screenshots
    /// @return the drawable's pixels (rows top to bottom) as drawn by the last endFrame(); empty headless
    Image readPixels() const;
    /// Write readPixels() as a PNG. @throw RenderError when headless or when the file cannot be written
    void saveScreenshot(const std::string& path) const;

    /// What one frame hands the backend. Public for the backend only.
    struct DrawItem {
        std::uint32_t mesh;    ///< slot
        std::uint32_t texture; ///< slot + 1, 0 for none
        Material material;     ///< as submitted (its texture handle checked at draw())
        glm::mat4 model;       ///< model-to-world matrix
        float depth;           ///< along the camera's forward, for sorting
        Aabb bounds;           ///< in world space
    };
    /// One end of a debug line.
    struct LineVertex {
        glm::vec3 position; ///< world space
        glm::vec4 color;    ///< RGBA
    };
    /// One drawParticles() call of a camera pass.
    struct ParticleBatch {
        std::uint32_t first, count; ///< range in CameraPass::particles
        ParticleBlend blend;        ///< alpha or additive
        std::uint32_t texture;      ///< slot + 1, 0 for the built-in soft disc
    };
    /// One setCamera() and what was submitted for it, filled in draw order by endFrame().
    struct CameraPass {
        RenderCamera camera;                       ///< as given to setCamera()
        Frustum frustum;                           ///< of camera, for culling
        std::vector<DrawItem> opaque, transparent; ///< visible submissions, split by Material::transparent
        std::vector<std::uint32_t> opaqueOrder, transparentOrder; ///< drawing order: indices into the lists
        std::vector<LineVertex> lines;                            ///< two vertices per line
        std::vector<ParticleQuad> particles;                      ///< every batch's quads, back to back
        std::vector<ParticleBatch> particleBatches;               ///< in submission order
    };
    /// One rectangle or text of the 2D layer.
    struct Item2D {
        enum class Kind { Rect, Text, Ui } kind; ///< a Rect uses rect, radii and uvRect; a Text its glyphs
        Rect rect;                               ///< drawable pixels
        glm::vec4 color;                         ///< RGBA
        std::uint32_t texture;                   ///< slot + 1, 0 for none; text: the font atlas
        CornerRadii radii;                       ///< pixels
        glm::vec4 uvRect;                        ///< u0, v0, u1, v1 of the texture
        std::size_t firstGlyph, glyphCount; ///< text: range in Frame::glyphs; UI: range in Frame::uiVertices
        float sharpness;                    ///< text: screen pixels per atlas pixel
    };
    /// Everything submitted between beginFrame() and endFrame().
    struct Frame {
        glm::ivec2 drawableSize{0};       ///< pixels, as given to beginFrame()
        glm::ivec2 framebufferSize{0};    ///< pixels of the window's framebuffer (0: the drawable's)
        glm::ivec2 origin{0};             ///< where the drawable's bottom-left sits in the framebuffer
        Atmosphere atmosphere;            ///< as last set by setAtmosphere()
        DirectionalLight light;           ///< as last set by setLighting()
        glm::vec3 ambient{0.4f};          ///< RGB, as last set by setLighting()
        std::vector<CameraPass> passes;   ///< in setCamera() order
        std::vector<Item2D> items2D;      ///< in call order
        std::vector<GlyphQuad> glyphs;    ///< of every text item, each item naming its range
        std::vector<UiVertex> uiVertices; ///< of every UI batch, each item naming its range
        std::uint32_t uiAtlasTexture = 0; ///< slot + 1 of the UI atlas texture
    };

  private:
    struct MeshSlot {
        std::array<MeshHandle, 2> detail{}; ///< a round primitive's fewer-triangle versions (middle, low)
        Aabb bounds;
        int triangles = 0;
        std::string path; ///< loaded from, for the cache
    };
    struct TextureSlot {
        glm::ivec2 size{0};
        std::string path;
    };

    static constexpr int kMidDetailSegments = 16, kLowDetailSegments = 8;
    static constexpr float kMidDetailPixels = 160.0f,
                           kLowDetailPixels = 48.0f; ///< screen heights below which
    const MeshSlot& meshSlot(MeshHandle mesh) const;
    const TextureSlot& textureSlot(TextureHandle texture) const;
    CameraPass& currentPass(const char* call);
    const Font& font(FontStyle style) const;
    std::uint32_t fontTexture(FontStyle style);

    Backend backend_;
    std::unique_ptr<RenderDevice> gl_; ///< null headless
    // resources
    SlotPool<MeshHandle, MeshSlot> meshes_;
    SlotPool<TextureHandle, TextureSlot> textures_;
    std::map<std::string, MeshHandle> meshByPath_;
    std::map<std::string, TextureHandle> textureByPath_;
    std::array<MeshHandle, 6> primitives_{};
    mutable std::array<std::unique_ptr<Font>, 2> fonts_;
    std::array<TextureHandle, 2> fontTextures_{};
    UiAtlas uiAtlas_;
    TextureHandle uiAtlasTexture_;
    // frame
    Frame frame_;
    std::vector<CameraPass> recycled_; ///< passes of earlier frames, kept for their capacity
    bool inFrame_ = false;
    int submitted_ = 0, culled_ = 0; ///< of the frame in progress
    FrameStats stats_;               ///< of the last finished frame
};

} // namespace engine
