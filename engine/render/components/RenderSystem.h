#pragma once
// Draws the loaded scenes after the late ticks: every camera from low to high depth, the debug lines,
// and the 2D layer. Headless it draws nothing but still answers which renderers are visible.

#include "engine/core/World.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Renderer.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class MeshRenderer;
class RenderDevice;
class MeshFilter;
class Camera;

/// The render system of the world; the latest one made is current() until it is destroyed. Owns its
/// Renderer; non-copyable.
class RenderSystem : public System {
  public:
    /// Make a headless renderer (Backend::Headless). Becomes current(). @throw RenderError for
    /// Backend::OpenGl, which needs its device (the other constructor)
    explicit RenderSystem(Renderer::Backend backend);
    /// Make a renderer that draws through this device. Becomes current(). @throw RenderError for a null
    /// device
    explicit RenderSystem(std::unique_ptr<RenderDevice> device);
    /// current() is null afterwards if it was this one.
    ~RenderSystem() override;

    /// @return the running render system, or null
    static RenderSystem* current();

    /// @return the renderer it draws with (for overlays and tests)
    Renderer& renderer() { return *renderer_; }
    /// Draw one frame of the current world and then call the visibility hooks of the renderers whose
    /// visibility changed. A failed draw of one renderer is logged; the frame goes on.
    void afterLateTicks() override;
    /// Draw nothing, only answer visibility (headless runs): each frame the mesh renderers' bounds are
    /// tested against every camera's view volume and the visibility hooks run as when drawing; no draw
    /// is submitted, no texture, light, drawable or debug line is looked at, the overlays still run.
    void setVisibilityOnly(bool only) { visibilityOnly_ = only; }
    /// @return true when the system only answers visibility (see setVisibilityOnly)
    bool visibilityOnly() const { return visibilityOnly_; }
    /// @return 100: drawing comes after the other systems of the step
    int order() const override { return 100; }

    /// A debug line for the next rendered frame (world space); dropped when no render system runs.
    static void debugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);
    /// Draw calls for the 2D layer, run after the cameras every frame (the UI toolkit adds one).
    void addOverlay(std::function<void(Renderer&)> draw) { overlays_.push_back(std::move(draw)); }

    /// @return true when the renderer's mesh lies (at least partly) inside the camera's view volume now
    bool isVisible(const MeshRenderer& renderer, const Camera& camera);
    /// @return the mesh of a name (cached); errors are logged once and give a cube
    MeshHandle mesh(const std::string& name);
    /// @return the texture of an asset name (cached), or an empty handle
    TextureHandle texture(const std::string& name);

  private:
    friend class MeshRenderer;
    /// The headless pass: fill tested_ and testedSeen_ with the tracked renderers and what they see.
    void visibilityPass(World& world, const std::vector<Camera*>& cameras);
    /// Start testing a renderer every pass; one untracked in the last pass first gets what that pass
    /// would have found (with its bounds of now); lastPass is the number of the pass to catch up with.
    void catchUp(MeshRenderer& renderer, std::uint64_t lastPass);
    /// Set seen when the renderer's mesh bounds are inside one of the views.
    /// @return false when it has no mesh or its bounds failed (logged)
    bool inViews(MeshRenderer& renderer, const std::vector<Frustum>& views, bool& seen);
    /// Run the visibility hooks of the renderers whose visibility changed (seen[i] for renderers[i]).
    void reportVisibility(const std::vector<MeshRenderer*>& renderers, const std::vector<char>& seen);
    /// @return the renderer's MeshFilter (getComponent, kept while that filter lives), or null
    static MeshFilter* filterOf(MeshRenderer& renderer);
    /// @return the mesh of the filter, through the filter's kept handle while its name stays the same
    MeshHandle meshOf(MeshFilter& filter);

    bool visibilityOnly_ = false;
    std::uint64_t passes_ = 0;               ///< headless passes run
    std::size_t watched_ = 0;                ///< renderers tested because isVisible() was asked
    std::vector<Frustum> views_, lastViews_; ///< the cameras' view volumes of this and the last pass
    std::vector<MeshRenderer*> tested_;      ///< renderers tested in this pass, in creation order
    std::vector<char> testedSeen_;           ///< what each of tested_ sees
    std::uint64_t serial_ = 0; ///< this render system's number among those made (for kept mesh handles)
    std::unique_ptr<Renderer> renderer_;
    std::map<std::string, MeshHandle> meshes_;
    std::map<std::string, TextureHandle> textures_;
    std::vector<std::function<void(Renderer&)>> overlays_;
    struct Line {
        glm::vec3 a, b;
        glm::vec4 color;
    };
    std::vector<Line> lines_;
    std::vector<std::pair<const struct MaterialAsset*, glm::vec4>> tints_; ///< of the palette drawn
    static RenderSystem* current_;
};

} // namespace engine
