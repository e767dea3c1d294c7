/*
 * Draws the world through its cameras after the late ticks, or in visibility-only mode just tests
 * mesh bounds against the cameras' view volumes. Both ways end in reportVisibility(), which takes
 * the renderers and a parallel list of what was seen, stores the result and runs the hooks. Meshes
 * and textures are cached by name, failures included. A visibility-only pass merely stamps
 * renderers that nobody listens to or asks about; catchUp() later works out what the last pass
 * would have found, which needs the pass numbers and lastViews_ to stay in step.
 */
#include "engine/render/components/RenderSystem.h"

#include "engine/log/Log.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderError.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Drawable.h"
#include "engine/render/components/Environment.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/Screen.h"
#include "engine/scene/Assets.h"

#include <algorithm>

namespace engine {

RenderSystem* RenderSystem::current_ = nullptr;

namespace {
/// @return the number of the next render system made
std::uint64_t nextRenderSystemSerial() {
    // The first number is 1, so a MeshFilter's initial owner of 0 matches no render system.
    static std::uint64_t made = 0;
    return ++made;
}
} // namespace

RenderSystem::RenderSystem(Renderer::Backend backend) : renderer_(std::make_unique<Renderer>(backend)) {
    serial_ = nextRenderSystemSerial();
    current_ = this;
}

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device)
    : renderer_(std::make_unique<Renderer>(std::move(device))) {
    serial_ = nextRenderSystemSerial();
    current_ = this;
}

RenderSystem::~RenderSystem() {
    // If A is made, then B, and A is destroyed first, current_ must go on pointing at B.
    if (current_ == this) current_ = nullptr;
}

RenderSystem* RenderSystem::current() {
    return current_;
}

void RenderSystem::debugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
    if (current_) current_->lines_.push_back({from, to, color});
}

MeshHandle RenderSystem::mesh(const std::string& name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return it->second;
    MeshHandle h;
    if (auto p = primitiveFromName(name)) {
        h = renderer_->primitive(*p);
    } else {
        try {
            h = renderer_->loadMesh(Assets::resolve(name, "").string());
        } catch (const std::exception& e) {
            Log::error(std::string("Mesh \"") + name + "\" cannot be loaded (" + e.what() +
                       "); a cube stands in");
            h = renderer_->primitive(Primitive::Cube);
        }
    }
    meshes_[name] = h;
    return h;
}

TextureHandle RenderSystem::texture(const std::string& name) {
    if (name.empty()) return {};
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    TextureHandle h;
    try {
        h = renderer_->loadTexture(Assets::resolve(name, "").string());
    } catch (const std::exception& e) {
        Log::error(std::string("Texture \"") + name + "\" cannot be loaded (" + e.what() + ")");
    }
    textures_[name] = h;
    return h;
}

void MeshRenderer::watch() const {
    auto* self = const_cast<MeshRenderer*>(this);
    RenderSystem* rs = RenderSystem::current();
    // Without a listener the last pass may have skipped this renderer, so its answer is worked out
    // now. In drawing mode, or with a listener, the frame itself fills visible_, and setting the
    // flag is enough.
    if (rs && rs->visibilityOnly() && !gameObject().hasVisibilityListener())
        rs->catchUp(*self, rs->passes_);
    else
        self->tracked_ = true;
}

bool RenderSystem::isVisible(const MeshRenderer& renderer, const Camera& camera) {
    const MeshFilter* filter = renderer.getComponent<MeshFilter>();
    if (!filter || !filter->mesh || !renderer.isActiveAndEnabled()) return false;
    Aabb bounds =
        renderer_->meshBounds(mesh(filter->mesh.name)).transformed(renderer.transform().localToWorld());
    // Projection times view takes a world point into view space first. The test is on a box, so it
    // can be true when just an empty corner of the box is in view.
    return engine::isVisible(bounds, camera.projectionMatrix() * camera.viewMatrix());
}

MeshFilter* RenderSystem::filterOf(MeshRenderer& renderer) {
    // Components are only ever appended, so the first filter stays the first one while it lives.
    if (Entity* kept = HandleTable::resolve(renderer.filter_)) return static_cast<MeshFilter*>(kept);
    MeshFilter* found = renderer.getComponent<MeshFilter>();
    renderer.filter_ = found ? found->handle() : Handle{};
    return found;
}

MeshHandle RenderSystem::meshOf(MeshFilter& filter) {
    // A handle is good for one render system and one name: a filter stamped by system 1 is looked
    // up afresh by system 2. The stamps are written after mesh() returns, so a throw there leaves
    // the lookup to be repeated.
    if (filter.meshOwner_ != serial_ || filter.meshName_ != filter.mesh.name) {
        filter.meshHandle_ = mesh(filter.mesh.name);
        filter.meshName_ = filter.mesh.name;
        filter.meshOwner_ = serial_;
    }
    return filter.meshHandle_;
}

bool RenderSystem::inViews(MeshRenderer& renderer, const std::vector<Frustum>& views, bool& seen) {
    MeshFilter* mf = filterOf(renderer);
    seen = false;
    if (!mf || !mf->mesh) return false;
    try {
        const Aabb bounds =
            renderer_->meshBounds(meshOf(*mf)).transformed(renderer.transform().localToWorld());
        for (const Frustum& f : views)
            if (engine::isVisible(bounds, f)) {
                seen = true;
                break;
            }
    } catch (const RenderError& e) {
        Log::error(e.what());
        return false;
    }
    return true;
}

void RenderSystem::catchUp(MeshRenderer& renderer, std::uint64_t lastPass) {
    renderer.tracked_ = true;
    ++watched_;
    // Listed untracked in the last pass and active and enabled now: what that pass would have found.
    if (renderer.untrackedPass_ == 0 || renderer.untrackedPass_ != lastPass || !renderer.isActiveAndEnabled())
        return;
    // A renderer stamped 7 when pass 7 was the last is tested against that pass's views; one
    // stamped 5 has already returned with its old state. No hook runs here: the result becomes the
    // state that the next report compares with.
    bool seen = false;
    inViews(renderer, lastViews_, seen);
    renderer.visible_ = seen;
    renderer.everRendered_ = true;
}

void RenderSystem::visibilityPass(World& world, const std::vector<Camera*>& cameras) {
    // What drawing would find: the mesh's bounds in the world inside a camera's view volume. Only the
    // renderers whose object listens to visibility (or whose isVisible() was asked) are tested, and
    // their meshes loaded; nothing at all is walked while nothing listens or asks.
    ++passes_;
    // Emptied before the early return, or reportVisibility() would be handed the lists of an
    // earlier pass.
    tested_.clear();
    testedSeen_.clear();
    if (world.visibilityListeners() == 0 && watched_ == 0) return; // the pass before lists none
    views_.clear();
    for (Camera* cam : cameras) {
        RenderCamera rc;
        rc.view = cam->viewMatrix();
        rc.projection = cam->projectionMatrix();
        views_.push_back(Frustum::fromViewProjection(rc.viewProjection()));
    }
    for (Component* c : world.kindList<MeshRenderer>()) {
        auto* mr = static_cast<MeshRenderer*>(c); // the kind list holds mesh renderers only
        if (!mr->tracked_ && !mr->gameObject().hasVisibilityListener()) {
            mr->untrackedPass_ = passes_; // activity is looked at when it is first asked about
            continue;
        }
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        // In pass 8 the number handed over is 7; lastViews_ still has the older views because the
        // swap comes at the end.
        if (!mr->tracked_) catchUp(*mr, passes_ - 1); // what the pass before this one found
        bool seen = false;
        inViews(*mr, views_, seen);
        tested_.push_back(mr);
        testedSeen_.push_back(seen ? 1 : 0);
    }
    std::swap(lastViews_, views_);
}

void RenderSystem::afterLateTicks() {
    World& world = this->world();
    std::vector<Camera*> cameras = world.findAll<Camera>();
    // Cameras of equal depth keep the order findAll gave them, and a camera of higher depth draws
    // later, over the others.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    Renderer& r = *renderer_;

    if (visibilityOnly_) {
        visibilityPass(world, cameras);
        // No line is drawn in this mode, so they are dropped here or they would pile up frame
        // after frame.
        lines_.clear();
        r.beginFrame(Screen::size());
        for (auto& overlay : overlays_)
            overlay(r);
        r.endFrame();
        reportVisibility(tested_, testedSeen_);
        return;
    }

    std::vector<MeshRenderer*> renderers = world.findAll<MeshRenderer>();
    std::vector<char> seen(renderers.size(), 0);
    std::vector<Drawable*> drawables = world.findAll<Drawable>();
    r.beginFrame(Screen::size());
    // The palette: sky, fog, shadows, light and materials in its colours.
    const Palette* palette = nullptr;
    if (Environment* env = world.findFirst<Environment>()) palette = env->palette.get();
    if (Light* light = world.findFirst<Light>()) {
        DirectionalLight l;
        l.direction = light->transform().forward();
        l.color = glm::vec3(light->color);
        l.intensity = light->intensity;
        glm::vec3 ambient(light->ambient);
        // The palette replaces the colours alone; direction and intensity still come from the
        // light.
        if (palette && palette->lighting) {
            l.color = palette->lightColor;
            ambient = palette->ambient;
        }
        r.setLighting(l, ambient);
    }
    // Set even without a palette, so that the sky and fog of an earlier one do not linger.
    r.setAtmosphere(palette ? palette->atmosphere() : Atmosphere{});
    tints_.clear();
    if (palette)
        for (const MaterialTint& t : palette->materials)
            if (t.material) tints_.emplace_back(t.material.get(), t.color);
    bool firstPass = true;
    for (Camera* cam : cameras) {
        RenderCamera rc;
        rc.view = cam->viewMatrix();
        rc.projection = cam->projectionMatrix();
        rc.viewport = cam->viewport();
        rc.clearColor = cam->backgroundColor;
        rc.clearColorBuffer = firstPass;
        firstPass = false;
        r.setCamera(rc);
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            MeshRenderer* mr = renderers[i];
            MeshFilter* mf = filterOf(*mr);
            if (!mf || !mf->mesh) continue;
            Material m;
            m.color = mr->color();
            m.castShadows = mr->castShadows;
            if (mr->material) {
                // The renderer's own colour beats a palette tint, and a tint beats the material's
                // colour. The loop does not stop at a match, so of two tints for one material the
                // last counts.
                if (!mr->colorOverride_)
                    for (const auto& [asset, color] : tints_)
                        if (asset == mr->material.get()) m.color = color;
                m.lit = mr->material->lit;
                m.transparent = mr->material->transparent;
                m.doubleSided = mr->material->doubleSided;
                m.texture = texture(mr->material->texture);
                m.textureWorldScale = mr->material->textureWorldScale;
            }
            try {
                // seen[i] is set and not cleared again, so being drawn by one camera is enough.
                if (r.draw(meshOf(*mf), m, mr->transform().localToWorld())) seen[i] = 1;
            } catch (const RenderError& e) {
                Log::error(e.what());
            }
        }
        for (Drawable* d : drawables)
            World::guard(*d, "draw", [&] { d->draw(r, *cam); });
        for (const Line& l : lines_)
            r.drawLine(l.a, l.b, l.color);
    }
    lines_.clear();
    for (auto& overlay : overlays_)
        overlay(r);
    r.endFrame();
    reportVisibility(renderers, seen);
}

void RenderSystem::reportVisibility(const std::vector<MeshRenderer*>& renderers,
                                    const std::vector<char>& seen) {
    // Visibility hooks after drawing, so a hook that changes the scene affects the next frame only.
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Ref<MeshRenderer> ref(renderers[i]);
        bool now = seen[i] != 0;
        MeshRenderer* mr = ref.get();
        // The first report goes on even when nothing changed, to set everRendered_: a new renderer
        // that is unseen gets the flag and no hook, a seen one gets onBecameVisible.
        if (!mr || (mr->everRendered_ && now == mr->visible_)) continue;
        bool changed = now != mr->visible_;
        // Stored before the hooks run, so isVisible() asked inside a hook gives the new answer.
        mr->visible_ = now;
        mr->everRendered_ = true;
        if (!changed) continue;
        SceneObject& o = mr->gameObject();
        // Indexed, with the size read anew each time, because a hook may add components, which
        // could upset a range loop.
        for (std::size_t k = 0; k < o.components().size(); ++k) {
            Component* c = o.components()[k].get();
            // Checked for each component at its turn, since an earlier hook in this loop may have
            // destroyed or disabled it.
            if (c->isDestroyed() || !(c->overriddenHooks() & Component::kVisibilityHooks) ||
                !c->isActiveAndEnabled())
                continue;
            if (now)
                World::guard(*c, "onBecameVisible", [c] { c->onBecameVisible(); });
            else
                World::guard(*c, "onBecameInvisible", [c] { c->onBecameInvisible(); });
        }
    }
}

} // namespace engine
