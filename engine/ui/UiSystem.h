#pragma once
// The UI toolkit at run time: lays out every canvas, routes pointer events to the top-most graphic that
// takes hits, and draws the UI after the 3D scene (only with a window; headless it lays out and hit-tests
// the same way and draws nothing).

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/PointerHandler.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Graphic;
class Renderer;
class SceneObject;

class UiSystem : public System {
  public:
    /// Adds its drawing to the running render system, if there is one.
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// @return the running UI system, or null
    static UiSystem* current();

    /// One laid-out graphic, in drawing order.
    struct Node {
        Graphic* graphic;
        Rect rect;        ///< screen pixels
        float alpha;      ///< product of the canvas groups above it
        float scale;      ///< screen pixels per reference pixel
        bool raycastable; ///< takes pointer hits
    };

    // layout and hits
    /// Lay out every active canvas for the current screen size (Screen::size()).
    void layout();
    /// @return the graphics of the last layout, bottom first
    const std::vector<Node>& nodes() const { return nodes_; }
    /// @return the top-most graphic of the last layout that takes hits at a screen point, or null. A graphic
    /// takes hits when it is active and enabled, raycastTarget is on, no canvas group above blocks them, and
    /// its drawn alpha (its own times its groups') is above 0 or raycastWhenTransparent is on.
    Graphic* raycast(glm::vec2 screenPoint) const;

    // drawing
    /// Lay out and submit the world texts and the canvases to the renderer (one batch each).
    void draw(Renderer& renderer);

    // common system interface
    /// After the input: layout, then the pointer events of this frame.
    void frameStart() override;
    void sceneUnloading() override;
    int order() const override { return -50; }

  private:
    struct Pointer {
        Ref<SceneObject> hover; ///< receives exit when the pointer leaves it
        Ref<SceneObject> press; ///< received the down; receives the up
        Ref<SceneObject> click; ///< the click receiver found at the press
    };

    void routePointers();
    void setHover(Pointer& pointer, SceneObject* target, const PointerEvent& event);

    std::vector<Node> nodes_;
    std::map<int, Pointer> pointers_; ///< touches by id (0: the mouse's press)
    Pointer mouseHover_;              ///< the mouse's hover (enter, exit)
    std::shared_ptr<int> alive_;      ///< held by the render overlay
    static UiSystem* current_;
};

/// @return the first object from `object` up through its ancestors that has an active and enabled
/// component taking the event (PointerEventBits), or null
SceneObject* pointerReceiver(SceneObject* object, std::uint32_t event);
/// Send an event to every active and enabled component of the object that takes it.
void sendPointerEvent(SceneObject& object, std::uint32_t event, const PointerEvent& data);

} // namespace engine
