/*
 * Turns a world position into a place on the HUD canvas and puts a new icon there. Spawn finds the
 * canvas through the object that holds the LevelResultWindowSwitcher, checks all it needs before
 * creating anything, then instantiates the icon under that canvas and positions it.
 */
#include "game/ui/FlyingUISpawner.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Screen.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/LevelResultWindowSwitcher.h"
#include "game/utilities/ZMath.h"

namespace Zemra {

void FlyingUISpawner::Spawn(const glm::vec3& position) {
    engine::World& world = gameObject().world();
    auto* switcher = world.findFirst<UI::LevelResultWindowSwitcher>();
    engine::Canvas* canvas = switcher ? switcher->getComponent<engine::Canvas>() : nullptr;
    engine::Camera* camera = engine::Camera::first(world);
    if (!_flyingUITemplate || !canvas || !camera) {
        engine::Log::error("FlyingUISpawner on \"" + gameObject().name() +
                           "\" needs an icon template, a Canvas beside the LevelResultWindowSwitcher and a "
                           "camera; no money icon is shown");
        return;
    }
    const glm::vec3 offset = Utilities::ZMath::RandomPointInsideBox2D(_randomSwiftAmplitude);
    engine::SceneObject* icon =
        engine::instantiate(_flyingUITemplate, std::nullopt, std::nullopt, &canvas->transform());
    if (!icon) return;
    const float scale = canvas->scaleFactor(glm::vec2(engine::Screen::size()));
    const glm::vec3 screen = camera->worldToScreenPoint(position);
    engine::RectTransform* rect = icon->getComponent<engine::RectTransform>();
    // A template without a RectTransform gets one here, as the placement below writes to it.
    if (!rect) rect = &icon->addComponent<engine::RectTransform>();
    // Both anchors sit in the canvas's lower corner at (0, 0), so anchoredPosition counts from
    // there and not from the centre.
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    // The screen point is in pixels and the offset in reference pixels, so only the former is
    // divided: x 960 at scale 2 with an offset of 10 gives 490.
    rect->anchoredPosition = glm::vec2(screen) / scale + glm::vec2(offset);
    icon->transform().setLocalPosition({0, 0, 0});
}

} // namespace Zemra
