/*
 * Collects a frame as lists on the CPU, then sorts and counts them in endFrame() and passes the
 * result to the device, if there is one. The order of calls is beginFrame(), setCamera() for each
 * pass, the 3D draws, which append to the latest pass, and endFrame(). Rectangles, text and UI go
 * to one list for the whole frame, in call order and outside the passes. Meshes and textures sit
 * in slots checked by generation, and the device keeps its objects under the same slot indices.
 * Texture numbers inside a frame are the slot index plus one, so that 0 can mean no texture.
 */
#include "Renderer.h"

#include "CameraMath.h"
#include "Font.h"
#include "ObjLoader.h"
#include "RenderDevice.h"
#include "RenderError.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

// Makes a renderer without a device, so asking for OpenGl here is refused; the other constructor
// serves that.
Renderer::Renderer(Backend backend) : backend_(backend), uiAtlas_(backend == Backend::OpenGl) {
    if (backend_ == Backend::OpenGl) throw RenderError("a drawing renderer is made with its device");
}

Renderer::Renderer(std::unique_ptr<RenderDevice> device)
    : backend_(Backend::OpenGl), gl_(std::move(device)), uiAtlas_(true) {
    // Tests the member, because the parameter is already empty after the move.
    if (!gl_) throw RenderError("a drawing renderer needs a device");
}

// Defined here, where RenderDevice is a complete type, as std::unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

// meshes

MeshHandle Renderer::createMesh(const MeshData& data) {
    MeshHandle h = meshes_.add();
    MeshSlot& slot = *meshes_.find(h);
    // Bounds and triangle count stay on the CPU side: draw() culls with the bounds, and a headless
    // endFrame() counts the triangles.
    slot.bounds = data.bounds();
    slot.triangles = int(data.indices.size() / 3);
    if (gl_) gl_->createMesh(h.index, data);
    return h;
}

// Built on first use and kept per primitive. If a caller destroys the shared mesh, the handle
// turns invalid and the next call builds a new one.
MeshHandle Renderer::primitive(Primitive p) {
    MeshHandle& h = primitives_[static_cast<size_t>(p)];
    if (!isValid(h)) {
        h = createMesh(makePrimitive(p));
        // Round primitives that look small on the screen are drawn with fewer triangles.
        if (gl_ && isRound(p)) {
            MeshHandle mid = createMesh(makePrimitive(p, kMidDetailSegments));
            MeshHandle low = createMesh(makePrimitive(p, kLowDetailSegments));
            // The slot is looked up only after both lower meshes exist, so no slot pointer is held
            // while others are added.
            meshes_.find(h)->detail = {mid, low};
        }
    }
    return h;
}

MeshHandle Renderer::loadMesh(const std::string& objPath) {
    auto cached = meshByPath_.find(objPath);
    // The key is the path exactly as given, so two spellings of one file load twice. An entry
    // whose handle is no longer valid is replaced below.
    if (cached != meshByPath_.end() && isValid(cached->second)) return cached->second;
    MeshHandle h = createMesh(loadObj(objPath));
    meshes_.find(h)->path = objPath;
    meshByPath_[objPath] = h;
    return h;
}

void Renderer::destroyMesh(MeshHandle mesh) {
    const MeshSlot* s = meshes_.find(mesh);
    if (!s) return;
    // Must come before remove(), since s points into the slot that is about to go.
    if (!s->path.empty()) meshByPath_.erase(s->path);
    meshes_.remove(mesh);
    if (gl_) gl_->destroyMesh(mesh.index);
}

bool Renderer::isValid(MeshHandle mesh) const {
    return meshes_.isValid(mesh);
}

// Turns a failed lookup into an exception. The handle itself tells the two causes apart: a nonzero
// generation without a live slot is stale, a zero one was never set.
const Renderer::MeshSlot& Renderer::meshSlot(MeshHandle mesh) const {
    const MeshSlot* slot = meshes_.find(mesh);
    if (!slot)
        throw RenderError(mesh ? "the mesh handle is stale (its mesh was destroyed)"
                               : "the mesh handle is empty");
    return *slot;
}

Aabb Renderer::meshBounds(MeshHandle mesh) const {
    return meshSlot(mesh).bounds;
}

// textures

TextureHandle Renderer::createTexture(const Image& image) {
    // Four bytes per pixel: a 2 x 2 image needs exactly 16. The cast comes first so that the
    // product is computed in size_t and does not overflow int.
    if (image.empty() || image.pixels.size() != size_t(image.width) * image.height * 4)
        throw RenderError("cannot make a texture of an empty or malformed image");
    TextureHandle h = textures_.add();
    textures_.find(h)->size = {image.width, image.height};
    if (gl_) gl_->createTexture(h.index, image);
    return h;
}

TextureHandle Renderer::loadTexture(const std::string& path) {
    // Same scheme as loadMesh(): one texture per path string until it is destroyed.
    auto cached = textureByPath_.find(path);
    if (cached != textureByPath_.end() && isValid(cached->second)) return cached->second;
    TextureHandle h = createTexture(loadImage(path));
    textures_.find(h)->path = path;
    textureByPath_[path] = h;
    return h;
}

void Renderer::destroyTexture(TextureHandle texture) {
    const TextureSlot* s = textures_.find(texture);
    if (!s) return;
    // Erased while s is still usable; afterwards loadTexture() reads the file again.
    if (!s->path.empty()) textureByPath_.erase(s->path);
    textures_.remove(texture);
    if (gl_) gl_->destroyTexture(texture.index);
}

bool Renderer::isValid(TextureHandle texture) const {
    return textures_.isValid(texture);
}

const Renderer::TextureSlot& Renderer::textureSlot(TextureHandle texture) const {
    const TextureSlot* slot = textures_.find(texture);
    if (!slot)
        throw RenderError(texture ? "the texture handle is stale (its texture was destroyed)"
                                  : "the texture handle is empty");
    return *slot;
}

glm::ivec2 Renderer::textureSize(TextureHandle texture) const {
    return textureSlot(texture).size;
}

// frame

void Renderer::beginFrame(glm::ivec2 drawableSize) {
    frame_.drawableSize = drawableSize;
    // Old passes are set aside rather than freed, so that their lists keep their memory for the
    // next frame. Lighting, atmosphere and output are not reset here and carry over until set
    // again.
    for (CameraPass& pass : frame_.passes)
        recycled_.push_back(std::move(pass));
    frame_.passes.clear();
    frame_.items2D.clear();
    frame_.glyphs.clear();
    frame_.uiVertices.clear();
    submitted_ = culled_ = 0;
    inFrame_ = true;
}

void Renderer::setCamera(const RenderCamera& camera) {
    if (!inFrame_) throw RenderError("setCamera() called outside beginFrame() ... endFrame()");
    // Guarantees that back() below has something to return, as in the first frame or when a frame
    // has more passes than before.
    if (recycled_.empty()) recycled_.emplace_back();
    CameraPass& pass = frame_.passes.emplace_back(std::move(recycled_.back()));
    recycled_.pop_back();
    pass.camera = camera;
    pass.frustum = Frustum::fromViewProjection(camera.viewProjection());
    // A recycled pass still holds its old items. The two order lists need no clearing, because
    // endFrame() resizes and refills them.
    pass.opaque.clear();
    pass.transparent.clear();
    pass.lines.clear();
    pass.particles.clear();
    pass.particleBatches.clear();
}

void Renderer::setLighting(const DirectionalLight& light, const glm::vec3& ambient) {
    frame_.light = light;
    frame_.ambient = ambient;
}

void Renderer::setAtmosphere(const Atmosphere& atmosphere) {
    frame_.atmosphere = atmosphere;
    // Out-of-range settings are pulled in rather than refused: a shadow map size of 10 becomes 64
    // and 10000 becomes 4096.
    frame_.atmosphere.shadowMapSize = std::clamp(atmosphere.shadowMapSize, 64, 4096);
    frame_.atmosphere.shadowDistance = std::max(atmosphere.shadowDistance, 1.0f);
    frame_.atmosphere.shadowStrength = std::clamp(atmosphere.shadowStrength, 0.0f, 1.0f);
}

void Renderer::setOutput(glm::ivec2 framebufferSize, glm::ivec2 origin) {
    // Negative sizes and origins become 0, each axis on its own.
    frame_.framebufferSize = glm::max(framebufferSize, glm::ivec2(0));
    frame_.origin = glm::max(origin, glm::ivec2(0));
}

// The argument is the name of the public call, used only in the error message. The result is the
// latest pass, so earlier ones can no longer receive items.
Renderer::CameraPass& Renderer::currentPass(const char* call) {
    if (!inFrame_ || frame_.passes.empty())
        throw RenderError(fmt::format("{} needs a camera: call setCamera() after beginFrame() first", call));
    return frame_.passes.back();
}

// Returns false when the mesh was culled and true when it was queued. The queued item keeps slot
// indices without generations, so its mesh and texture must stay alive until endFrame().
bool Renderer::draw(MeshHandle mesh, const Material& material, const glm::mat4& model) {
    CameraPass& pass = currentPass("draw()");
    const MeshSlot& slot = meshSlot(mesh);
    std::uint32_t texture = 0;
    if (material.texture) {
        // Called only for its exception on a stale handle. All checks that can throw come before
        // the counter, so a refused draw is not counted as submitted.
        textureSlot(material.texture);
        texture = material.texture.index + 1;
    }
    ++submitted_;
    Aabb world = slot.bounds.transformed(model);
    if (!isVisible(world, pass.frustum)) {
        ++culled_;
        return false;
    }
    const glm::mat4& view = pass.camera.view;
    // The z row of view times the centre of the world bounds, that is, the distance along the
    // viewing direction. glm indexes columns first, hence view[column][2].
    float depth = view[0][2] * world.center().x + view[1][2] * world.center().y +
                  view[2][2] * world.center().z + view[3][2];
    // A centre level with or behind the camera has no usable size on the screen, so full detail
    // stays. The list is empty for shapes without lower versions and in a headless renderer. For
    // extents of length 1 at depth 10, a projection scale of 1 and a viewport 1000 high, the size
    // is 2 / 10 * 1 * 500 = 100 pixels.
    if (slot.detail[0] && depth > 0) {
        // The height on the screen of the bounds' sphere picks the detail.
        const float pixels = glm::length(world.extents()) * 2.0f / depth * pass.camera.projection[1][1] *
                             pass.camera.viewport.height * 0.5f;
        // The low limit is tested first and must be the smaller one, or the middle detail would
        // never be picked.
        const MeshHandle lower = pixels < kLowDetailPixels   ? slot.detail[1]
                                 : pixels < kMidDetailPixels ? slot.detail[0]
                                                             : MeshHandle{};
        // If the lower mesh has been destroyed meanwhile, the full one is drawn.
        if (lower && isValid(lower)) mesh = lower;
    }
    (material.transparent ? pass.transparent : pass.opaque)
        .push_back(DrawItem{mesh.index, texture, material, model, depth, world});
    return true;
}

void Renderer::drawLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
    CameraPass& pass = currentPass("drawLine()");
    // Each line is two consecutive vertices; endFrame() halves the list size to count lines.
    pass.lines.push_back({from, color});
    pass.lines.push_back({to, color});
}

void Renderer::drawParticles(const ParticleQuad* quads, std::size_t count, ParticleBlend blend,
                             TextureHandle texture) {
    CameraPass& pass = currentPass("drawParticles()");
    // An empty batch still needs a camera, but its pointer and texture are not looked at.
    if (count == 0) return;
    std::uint32_t slotPlusOne = 0;
    if (texture) {
        this->textureSlot(texture); // throws for a stale handle
        slotPlusOne = texture.index + 1;
    }
    // Taken before the insert: with 10 particles present, a batch of 5 gets first = 10 and count =
    // 5. The quads are copied, so the caller may reuse the array at once.
    auto first = static_cast<std::uint32_t>(pass.particles.size());
    pass.particles.insert(pass.particles.end(), quads, quads + count);
    pass.particleBatches.push_back({first, static_cast<std::uint32_t>(count), blend, slotPlusOne});
}

void Renderer::endFrame() {
    // Filled locally and stored at the end, so an exception on the way leaves the previous frame's
    // statistics in place.
    FrameStats stats;
    stats.meshesSubmitted = submitted_;
    stats.meshesCulled = culled_;
    stats.items2D = stats.batches2D = int(frame_.items2D.size());
    stats.uiQuads = int(frame_.uiVertices.size() / 4);
    // The atlas is uploaded only when this frame has UI and its page changed or has no texture
    // yet. This has to precede the render call, and the page is marked uploaded only once the new
    // texture exists.
    if (!frame_.uiVertices.empty() && (uiAtlas_.dirty() || !isValid(uiAtlasTexture_))) {
        destroyTexture(uiAtlasTexture_);
        if (gl_) {
            uiAtlasTexture_ = createTexture(uiAtlas_.image());
        } else { // the headless page keeps no pixels: a slot of its size stands for it
            uiAtlasTexture_ = textures_.add();
            textures_.find(uiAtlasTexture_)->size = {UiAtlas::kSize, UiAtlas::kSize};
        }
        uiAtlas_.markUploaded();
    }
    frame_.uiAtlasTexture = isValid(uiAtlasTexture_) ? uiAtlasTexture_.index + 1 : 0;
    for (CameraPass& pass : frame_.passes) {
        stats.lines += int(pass.lines.size() / 2);
        stats.particleBatches += int(pass.particleBatches.size());
        stats.particles += int(pass.particles.size());
        // Opaque: grouped by texture, mesh and state, so that each group is one instanced draw, near
        // to far inside a group.
        // Transparent: far to near.
        // Indices are sorted rather than the items themselves, which are large.
        auto order = [](const std::vector<DrawItem>& items, std::vector<std::uint32_t>& out, auto less) {
            out.resize(items.size());
            for (std::uint32_t i = 0; i < out.size(); ++i)
                out[i] = i;
            // Stable, so items that compare equal keep the order in which they were submitted.
            std::stable_sort(out.begin(), out.end(),
                             [&](std::uint32_t a, std::uint32_t b) { return less(items[a], items[b]); });
        };
        order(pass.opaque, pass.opaqueOrder, [](const DrawItem& a, const DrawItem& b) {
            if (a.texture != b.texture) return a.texture < b.texture;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.material.lit != b.material.lit) return a.material.lit < b.material.lit;
            if (a.material.doubleSided != b.material.doubleSided)
                return a.material.doubleSided < b.material.doubleSided;
            // Compares x, then y: (1, 2) comes before (1, 3), and both before (2, 0). Depth must
            // remain the last key, or equal states would no longer be neighbours.
            if (a.material.textureWorldScale != b.material.textureWorldScale)
                return a.material.textureWorldScale.x != b.material.textureWorldScale.x
                           ? a.material.textureWorldScale.x < b.material.textureWorldScale.x
                           : a.material.textureWorldScale.y < b.material.textureWorldScale.y;
            return a.depth < b.depth; // near first: the depth test spares the shading of hidden pixels
        });
        // Blending needs what lies behind to be drawn already. Depths 3, 9, 5 give the index order
        // 1, 2, 0.
        order(pass.transparent, pass.transparentOrder,
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
        // With a device, render() adds the triangles instead; counting here as well would double
        // them.
        if (!gl_)
            for (const auto* list : {&pass.opaque, &pass.transparent})
                for (const DrawItem& item : *list)
                    stats.triangles += meshes_.atSlot(item.mesh).triangles;
    }
    // Runs after sorting, as the frame carries the order lists along. Once inFrame_ is false,
    // setCamera() and the 3D draws throw until the next beginFrame().
    if (gl_) gl_->render(frame_, stats);
    stats_ = stats;
    inFrame_ = false;
}

// 2D layer

void Renderer::drawRect2D(const Rect& rect, const glm::vec4& color, TextureHandle texture,
                          const CornerRadii& radii, const glm::vec4& uvRect) {
    // Needs no camera and does not check for an open frame, but beginFrame() discards whatever was
    // queued before it.
    std::uint32_t t = 0;
    if (texture) {
        textureSlot(texture);
        t = texture.index + 1;
    }
    frame_.items2D.push_back(Item2D{Item2D::Kind::Rect, rect, color, t, radii, uvRect, 0, 0, 1.0f});
}

const Font& Renderer::font(FontStyle style) const {
    // Loaded when a style is first used, so a missing font file shows up at the first text call
    // and not at construction.
    auto& f = fonts_[static_cast<size_t>(style)];
    if (!f) f = Font::load(style == FontStyle::Bold ? Font::kBoldPath : Font::kRegularPath);
    return *f;
}

std::uint32_t Renderer::fontTexture(FontStyle style) {
    TextureHandle& h = fontTextures_[static_cast<size_t>(style)];
    // The GPU copy of the font page is made on demand, and again if its handle is no longer valid.
    if (!isValid(h)) h = createTexture(font(style).atlas());
    return h.index + 1;
}

void Renderer::drawText(std::string_view text, glm::vec2 position, float pixelSize, const glm::vec4& color,
                        TextAlign align, FontStyle style) {
    const Font& f = font(style);
    std::uint32_t texture = fontTexture(style);
    auto quads = f.layout(text, position, pixelSize, align);
    // The item stores a range of the shared glyph list, so it has to be built before the insert:
    // with 20 glyphs queued, five new quads give first 20 and count 5. The last value scales the
    // font page to the wanted size, 2 for text twice as large as Font::kAtlasSize.
    Item2D item{Item2D::Kind::Text,          {}, color, texture, {}, {}, frame_.glyphs.size(), quads.size(),
                pixelSize / Font::kAtlasSize};
    frame_.glyphs.insert(frame_.glyphs.end(), quads.begin(), quads.end());
    frame_.items2D.push_back(item);
}

glm::vec2 Renderer::measureText(std::string_view text, float pixelSize, FontStyle style) const {
    // Needs only the font's metrics, so no texture is created.
    return font(style).measure(text, pixelSize);
}

// UI layer

const AtlasRegion& Renderer::uiFontRegion(FontStyle style) {
    // Fonts and sprites share one atlas; the leading # sets the font keys apart from ordinary file
    // paths.
    const char* key = style == FontStyle::Bold ? "#font-bold" : "#font-regular";
    if (const AtlasRegion* r = uiAtlas_.find(key)) return *r;
    return uiAtlas_.add(key, font(style).atlas());
}

const AtlasRegion& Renderer::uiSprite(const std::string& path) {
    // Looked up first so that the image file is read only when the atlas does not have it yet.
    if (const AtlasRegion* r = uiAtlas_.find(path)) return *r;
    return uiAtlas_.add(path, loadImage(path));
}

void Renderer::drawUi(const std::vector<UiVertex>& vertices) {
    if (vertices.empty()) return;
    // Each call becomes one item covering its own vertex range, which keeps it in order between
    // rectangles and text drawn before and after.
    Item2D item{Item2D::Kind::Ui, {},  glm::vec4(1), 0, {}, {}, frame_.uiVertices.size(),
                vertices.size(),  1.0f};
    frame_.uiVertices.insert(frame_.uiVertices.end(), vertices.begin(), vertices.end());
    frame_.items2D.push_back(item);
}

// screenshots

Image Renderer::readPixels() const {
    // Reads the rectangle set by setOutput() and beginFrame(); without a device the image is
    // empty.
    return gl_ ? gl_->readPixels(frame_.origin, frame_.drawableSize) : Image{};
}

void Renderer::saveScreenshot(const std::string& path) const {
    // Checked before reading, so that a headless call fails with the path in the message instead
    // of passing on an empty image.
    if (!gl_) throw RenderError(fmt::format("{}: a headless renderer has no pixels to save", path));
    savePng(readPixels(), path);
}

} // namespace engine
