/*
 * Lays the canvases out into one flat list of graphics in drawing order, then reads it forwards to
 * draw and backwards to find what lies under a pointer. The list holds raw pointers, so it is
 * rebuilt at the start of a frame, before pointer events are routed, and again before drawing,
 * which lets changes made in between show up. Hover, press and click targets outlive a frame and
 * are therefore kept as Ref. Events go from the hit graphic's object up to the nearest ancestor
 * that takes them.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Renderer.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/RenderSystem.h"
#include "engine/render/components/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

UiSystem* UiSystem::current_ = nullptr;

namespace {

/// Reference units to screen pixels: screen = offset + factor * point.
struct Placement {
    glm::vec2 offset{0.0f};
    glm::vec2 factor{1.0f};
    // A negative factor (a mirrored element) gives a negative width or height here; raycast() puts
    // the edges back in order.
    Rect apply(const Rect& r) const {
        return {offset.x + factor.x * r.x, offset.y + factor.y * r.y, factor.x * r.width,
                factor.y * r.height};
    }
};

// Checks only the component's own enabled flag, not whether its object is active.
template <class T> T* activeComponent(const SceneObject& o) {
    for (T* c : o.getComponents<T>())
        if (c->enabled()) return c;
    return nullptr;
}

/// What the layout does with a component, by its class: worked out once per class id (one lookup per
/// component and frame instead of one per kind asked).
enum class UiRole : std::int8_t { Unknown, Other, Group, Slider, Graphic };

// The cache is indexed by class id and grows on demand: id 12 with 5 entries resizes it to 13, the
// new ones Unknown. The order of the casts decides the role of a class that matches more than one
// kind.
UiRole roleOf(Component* c) {
    static std::vector<UiRole> roles;
    const std::uint32_t id = c->classId();
    if (id >= roles.size()) roles.resize(id + 1, UiRole::Unknown);
    UiRole& role = roles[id];
    if (role == UiRole::Unknown)
        role = componentAs<CanvasGroup>(c) ? UiRole::Group
               : componentAs<Slider>(c)    ? UiRole::Slider
               : componentAs<Graphic>(c)   ? UiRole::Graphic
                                           : UiRole::Other;
    return role;
}

struct Walk {
    std::vector<UiSystem::Node>& nodes;

    // Places one object inside its parent's rectangle, appends its graphics and then recurses, so
    // a parent comes before its children in the list and draws under them. alpha and blocks are
    // passed by value: a group's changes reach this object and its descendants, but not its
    // siblings.
    void object(SceneObject& o, const Rect& parent, const Placement& parentPlacement, float alpha,
                bool blocks) {
        RectTransform* rt = o.getComponent<RectTransform>();
        // An object without a RectTransform takes over the whole parent rectangle, and below it
        // scales about its centre.
        Rect local = rt ? rt->placeIn(parent) : parent;
        // the transform's local position moves the element too, so position tweens work on UI
        const glm::vec3 moved = o.transform().localPosition();
        local.x += moved.x;
        local.y += moved.y;
        const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
        const glm::vec2 pivotAt(local.x + local.width * pivot.x, local.y + local.height * pivot.y);
        const glm::vec3 s = o.transform().localScale();
        const glm::vec2 ls(s.x, s.y);
        Placement p;
        p.factor = parentPlacement.factor * ls;
        // Scales about the pivot, then applies the parent's placement. With the pivot at 100,
        // scale 2 and a parent factor of 1 without offset, the offset is 100 - 200 = -100: point
        // 100 stays at 100 and 110 goes to 120.
        p.offset = parentPlacement.offset + parentPlacement.factor * (pivotAt - ls * pivotAt);
        const Rect screen = p.apply(local);
        if (rt) rt->setScreenRect(screen);
        // one pass over the components: groups and sliders first, as they change what the graphics show
        const std::size_t first = nodes.size();
        for (const auto& c : o.components()) {
            if (c->isDestroyed() || !c->enabled()) continue;
            Component* component = c.get();
            switch (roleOf(component)) {
            case UiRole::Group: {
                auto* g = componentAs<CanvasGroup>(component);
                alpha *= g->alpha;
                blocks = blocks && g->blocksRaycasts;
                break;
            }
            case UiRole::Slider:
                // Runs before the children are placed, so a fill below this object already uses
                // the current value. At a normalized value of 0.25 its anchors run from 0 to 0.25
                // across the parent.
                if (RectTransform* fill = componentAs<Slider>(component)->fillRect.get()) {
                    fill->anchorMin.x = 0.0f;
                    fill->anchorMax.x = componentAs<Slider>(component)->normalizedValue();
                }
                break;
            case UiRole::Graphic:
                // Alpha, scale and raycastable are only placeholders here; the loop after this one
                // sets them.
                if (auto* g = componentAs<Graphic>(component); g->onCanvas())
                    nodes.push_back({g, screen, 0, 0, false});
                break;
            default:
                break;
            }
        }
        // The geometric mean reduces an uneven scale to one number: factors 2 and 8 give 4. The
        // absolute value keeps a mirrored axis from producing the root of a negative number.
        const float scale = std::sqrt(std::abs(p.factor.x * p.factor.y));
        // Waits until all components are seen, because a group listed after a graphic still
        // applies to it. Starting at first leaves the nodes of other objects alone.
        for (std::size_t i = first; i < nodes.size(); ++i) {
            UiSystem::Node& n = nodes[i];
            // The node's alpha leaves out the graphic's own, which UiImage::populate() multiplies
            // in itself; only the visibility test needs the product.
            const float drawn = n.graphic->color.a * alpha;
            n.alpha = alpha;
            n.scale = scale;
            n.raycastable =
                blocks && n.graphic->raycastTarget && (drawn > 0.0f || n.graphic->raycastWhenTransparent);
        }
        // Children get the unscaled rectangle together with p, so this object's scale is applied
        // to them once, through the placement.
        for (Transform* child : o.transform().children())
            if (child->gameObject().activeSelf() && !child->isDestroyed())
                object(child->gameObject(), local, p, alpha, blocks);
    }
};

} // namespace

UiSystem::UiSystem() : alive_(std::make_shared<int>(0)) {
    current_ = this;
    if (RenderSystem* render = RenderSystem::current()) {
        // The overlay captures a raw this. The weak pointer expires together with alive_, so the
        // callback checks it before touching any member.
        std::weak_ptr<int> alive = alive_;
        render->addOverlay([this, alive](Renderer& r) {
            // headless runs lay out and hit-test in frameStart; they draw nothing
            if (!alive.expired() && r.backend() == Renderer::Backend::OpenGl) draw(r);
        });
    }
}

UiSystem::~UiSystem() {
    // Another instance may have become current since, and must then stay registered.
    if (current_ == this) current_ = nullptr;
}

UiSystem* UiSystem::current() {
    return current_;
}

// Starts from an empty list, and leaves it empty when there is no world.
void UiSystem::layout() {
    nodes_.clear();
    if (!World::exists()) return;
    std::vector<Canvas*> canvases = World::current().findAll<Canvas>();
    // Higher sortingOrder comes later and so draws on top; the stable sort keeps canvases of equal
    // order in the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const glm::vec2 screen(Screen::size());
    for (Canvas* canvas : canvases) {
        // a canvas inside another canvas is laid out as part of it
        bool nested = false;
        // Only an enabled Canvas on an ancestor counts: below a disabled one, this canvas is laid
        // out as a root. A nested canvas is reached through the walk of its ancestor, where its
        // own sortingOrder plays no part.
        for (Transform* t = canvas->transform().parent(); t && !nested; t = t->parent())
            nested = activeComponent<Canvas>(t->gameObject()) != nullptr;
        if (nested) continue;
        const float s = canvas->scaleFactor(screen);
        Placement root;
        root.factor = glm::vec2(s);
        Walk walk{nodes_};
        // The canvas's own scale does not shrink the screen it covers.
        SceneObject& o = canvas->gameObject();
        // The screen in reference units: 1080 pixels at a factor of 2 are 540 units wide, and the
        // root placement multiplies them back to 1080.
        const Rect full{0.0f, 0.0f, screen.x / s, screen.y / s};
        if (RectTransform* rt = o.getComponent<RectTransform>())
            rt->setScreenRect({0, 0, screen.x, screen.y});
        float alpha = 1.0f;
        bool blocks = true;
        // The canvas object does not go through Walk::object(), so its group and its graphics are
        // handled here. Its graphics go in first, under all its children, and cover the whole
        // screen.
        if (CanvasGroup* g = activeComponent<CanvasGroup>(o)) {
            alpha = g->alpha;
            blocks = g->blocksRaycasts;
        }
        for (Graphic* g : o.getComponents<Graphic>())
            if (g->isActiveAndEnabled() && g->onCanvas())
                nodes_.push_back(
                    {g,
                     {0, 0, screen.x, screen.y},
                     alpha,
                     s,
                     blocks && g->raycastTarget && (g->color.a * alpha > 0 || g->raycastWhenTransparent)});
        for (Transform* child : o.transform().children())
            if (child->gameObject().activeSelf() && !child->isDestroyed())
                walk.object(child->gameObject(), full, root, alpha, blocks);
    }
}

// Goes through the last layout backwards, since later nodes are drawn over earlier ones.
Graphic* UiSystem::raycast(glm::vec2 point) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const Node& n = *it;
        if (!n.raycastable) continue;
        const Rect& r = n.rect;
        // Orders the edges for mirrored elements: x 100 with width -40 spans 60 to 100.
        const float x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
        const float y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
        if (point.x < x0 || point.x > x1 || point.y < y0 || point.y > y1) continue;
        // The graphic has the last word on its exact shape; when it declines, as at a rounded
        // corner, the search goes on below it.
        if (n.graphic->hits(point, r, n.scale)) return n.graphic;
    }
    return nullptr;
}

void UiSystem::draw(Renderer& renderer) {
    UiBuilder out(renderer, vertices_, failedSprites_);
    // world texts first: they belong to the scene, under every canvas; far ones before near ones
    if (Camera* cam = Camera::mainCamera()) {
        const glm::mat4 view = cam->viewMatrix(), projection = cam->projectionMatrix();
        const Viewport vp = cam->viewport();
        const glm::vec3 eye = cam->transform().position(), forward = cam->transform().forward();
        // At depth 1 the view is 2 * tan(fov / 2) metres high. With a 90 degree field of view and
        // 1000 pixels of height that gives 500 pixels per metre, and 100 at depth 5.
        const float pixelsPerMetreAtOne =
            vp.height / (2.0f * std::tan(glm::radians(cam->fieldOfView) * 0.5f));
        std::vector<std::pair<float, WorldText*>> texts;
        for (WorldText* t : World::current().findAll<WorldText>()) {
            // Depth is measured along the view direction, not as distance to the eye, to match the
            // perspective division. Texts not beyond the near plane are skipped, which with a
            // positive near plane also keeps the division by depth below away from zero.
            const float depth = glm::dot(t->transform().position() - eye, forward);
            if (depth > cam->nearClipPlane) texts.emplace_back(depth, t);
        }
        std::stable_sort(texts.begin(), texts.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [depth, t] : texts) {
            const glm::vec3 p = worldToScreen(t->transform().position(), view, projection, vp);
            const float ppm = pixelsPerMetreAtOne / depth;
            const float w = t->width > 0 ? t->width * ppm : 0.0f;
            // The box is centred on the projected point and has no height; a text width of 0 or
            // less also gives it no width.
            const Rect box{p.x - w * 0.5f, p.y, w, 0.0f};
            t->populateText(out, box, t->fontSize * ppm, 1.0f, 1.0f);
        }
    }
    layout();
    for (const Node& n : nodes_)
        n.graphic->populate(out, n.rect, n.alpha, n.scale);
    out.submit();
}

void UiSystem::frameStart() {
    layout();
    routePointers();
}

// Drops the targets without sending exit or up. A finger held across the unload is ignored until
// it goes down again, because its moves and its release find no entry.
void UiSystem::sceneUnloading() {
    pointers_.clear();
    mouseHover_ = {};
    nodes_.clear();
}

// Returns the object rather than the handler, as sendPointerEvent() then serves all matching
// handlers on it. PointerHandler is a separate interface, so the cast to Component is what gives
// access to the active state.
SceneObject* pointerReceiver(SceneObject* o, std::uint32_t event) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        for (PointerHandler* h : o->getComponents<PointerHandler>())
            if (auto* c = dynamic_cast<Component*>(h);
                c && c->isActiveAndEnabled() && (h->pointerEvents() & event))
                return o;
    return nullptr;
}

void sendPointerEvent(SceneObject& o, std::uint32_t event, const PointerEvent& data) {
    // A handler may destroy the object; the Ref then tests false and the loop stops before it
    // touches the next handler.
    Ref<SceneObject> alive(&o);
    for (PointerHandler* h : o.getComponents<PointerHandler>()) {
        if (!alive) return;
        auto* c = dynamic_cast<Component*>(h);
        // Checked again for each handler, since an earlier one may have disabled or destroyed this
        // component.
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled() || !(h->pointerEvents() & event)) continue;
        switch (event) {
        case kPointerDown:
            World::guard(*c, "onPointerDown", [&] { h->onPointerDown(data); });
            break;
        case kPointerUp:
            World::guard(*c, "onPointerUp", [&] { h->onPointerUp(data); });
            break;
        case kPointerClick:
            World::guard(*c, "onPointerClick", [&] { h->onPointerClick(data); });
            break;
        case kPointerEnter:
            World::guard(*c, "onPointerEnter", [&] { h->onPointerEnter(data); });
            break;
        case kPointerExit:
            World::guard(*c, "onPointerExit", [&] { h->onPointerExit(data); });
            break;
        default:
            break;
        }
    }
}

// Sends exit to the old object before enter to the new one, and nothing while the target stays the
// same. The new target is stored before any handler runs. A null target only ends the hover.
void UiSystem::setHover(Pointer& pointer, SceneObject* target, const PointerEvent& event) {
    SceneObject* old = pointer.hover.get();
    if (old == target) return;
    pointer.hover = Ref<SceneObject>(target);
    if (old && old->activeInHierarchy()) sendPointerEvent(*old, kPointerExit, event);
    if (target) sendPointerEvent(*target, kPointerEnter, event);
}

void UiSystem::routePointers() {
    const InputState& input = InputState::current();
    auto hitObject = [&](glm::vec2 p) -> SceneObject* {
        Graphic* g = raycast(p);
        return g ? &g->gameObject() : nullptr;
    };
    // the mouse hovers while no finger is down; first, so that a press where it just moved enters first
    const bool fingers = std::any_of(input.touches().begin(), input.touches().end(),
                                     [](const Touch& t) { return t.id != InputState::kPointerTouchId; });
    if (!fingers) {
        const glm::vec2 at = input.mousePosition();
        SceneObject* hovered = mouseHover_.hover.get();
        // An object switched off under the mouse loses the hover without an exit, and gets a new
        // enter if it is switched on again there.
        if (hovered && !hovered->activeInHierarchy()) mouseHover_.hover.reset();
        setHover(mouseHover_, pointerReceiver(hitObject(at), kPointerEnter),
                 {InputState::kPointerTouchId, at});
    }
    for (const Touch& t : input.touches()) {
        const PointerEvent e{t.id, t.position};
        const bool finger = t.id != InputState::kPointerTouchId;
        SceneObject* hit = hitObject(t.position);
        switch (t.phase) {
        case TouchPhase::Began: {
            Pointer& p = pointers_[t.id];
            // A finger has no hover before it touches, so its enter is sent here, ahead of the
            // down.
            if (finger) setHover(p, pointerReceiver(hit, kPointerEnter), e);
            SceneObject* down = pointerReceiver(hit, kPointerDown);
            // Down and click may have different receivers, such as a child that takes only the
            // down inside a parent that takes clicks. Both are looked up before the down is sent,
            // as its handler may change the hierarchy.
            p.click = Ref<SceneObject>(pointerReceiver(hit, kPointerClick));
            // With no receiver for the down, the click receiver stands in, so that it can still
            // get the up.
            p.press = Ref<SceneObject>(down ? down : p.click.get());
            if (down) sendPointerEvent(*down, kPointerDown, e);
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // The mouse's hover was already updated above.
            if (finger)
                if (auto it = pointers_.find(t.id); it != pointers_.end())
                    setHover(it->second, pointerReceiver(hit, kPointerEnter), e);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            auto it = pointers_.find(t.id);
            if (it == pointers_.end()) break;
            // Copied and erased before any handler runs, so p stays valid even if a handler leads
            // to pointers_ being cleared.
            Pointer p = it->second;
            pointers_.erase(it);
            if (SceneObject* up = p.press.get()) {
                // The up goes to the pressed object wherever the pointer is now, but only if that
                // object itself still takes it; it is not passed to an ancestor.
                if (pointerReceiver(up, kPointerUp) == up) sendPointerEvent(*up, kPointerUp, e);
            }
            // A click needs the release to lead to the same receiver as the press, and follows the
            // up. A cancelled touch gets the up but no click.
            if (t.phase == TouchPhase::Ended)
                if (SceneObject* c = p.click.get(); c && pointerReceiver(hit, kPointerClick) == c)
                    sendPointerEvent(*c, kPointerClick, e);
            // A lifted finger hovers over nothing, so its exit comes last.
            if (finger) setHover(p, nullptr, e);
            break;
        }
        }
    }
}

} // namespace engine
