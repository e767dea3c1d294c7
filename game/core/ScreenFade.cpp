/*
 * Runs the fade from the transition's Started event through update, which adds up time, to
 * Complete, which reports back to the SceneTransition. Drawing is separate: a started fade joins a
 * static list, and one overlay per render system walks that list and asks each fade for its
 * opacity. A completed fade stays listed and keeps covering the screen.
 */
#include "game/core/ScreenFade.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/components/RenderSystem.h"
#include "engine/render/components/Screen.h"
#include "game/core/SceneTransition.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Zemra {
namespace {

/// The fades that have started, drawn by one overlay per render system.
struct FadeLayer {
    std::vector<engine::Ref<ScreenFade>> fades;
    engine::RenderSystem* installedOn = nullptr;
    /// Held by the installed overlay: it expires when that render system, and its overlays, are gone.
    std::weak_ptr<int> overlayAlive;
};

FadeLayer& Layer() {
    static FadeLayer layer;
    return layer;
}

void DrawFades(engine::Renderer& renderer) {
    auto& fades = Layer().fades;
    // Refs to destroyed fades test false and are dropped here, so the loop below can dereference
    // every entry.
    std::erase_if(fades, [](const engine::Ref<ScreenFade>& fade) { return !fade; });
    const glm::ivec2 size = engine::Screen::size();
    for (const auto& ref : fades) {
        const ScreenFade* fade = ref.get();
        if (!fade->isActiveAndEnabled()) continue;
        const float opacity = fade->Opacity();
        if (opacity <= 0.0f) continue;
        glm::vec4 color = fade->Color();
        color.a *= opacity;
        renderer.drawRect2D({0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)}, color);
    }
}

void Show(ScreenFade& fade) {
    FadeLayer& layer = Layer();
    layer.fades.emplace_back(&fade);
    engine::RenderSystem* system = engine::RenderSystem::current();
    // Without a render system the fade is listed but no overlay is added. The pointer alone is not
    // enough, since a new system can get the old one's address; the expired weak_ptr tells them
    // apart.
    if (!system || (layer.installedOn == system && !layer.overlayAlive.expired())) return;
    auto alive = std::make_shared<int>(0);
    layer.overlayAlive = alive;
    layer.installedOn = system;
    system->addOverlay([alive](engine::Renderer& renderer) { DrawFades(renderer); });
}

} // namespace

float ScreenFade::Opacity() const {
    if (_completed) return 1.0f;
    if (!_fading) return 0.0f;
    // A duration of 0 or less counts as fully in, which also avoids dividing by zero. With 0.35 s,
    // 0.07 s elapsed gives 0.2.
    return _duration > 0.0f ? std::clamp(_elapsed / _duration, 0.0f, 1.0f) : 1.0f;
}

void ScreenFade::onEnable() {
    SceneTransition* transition = getComponent<SceneTransition>();
    if (!transition) {
        engine::Log::error("ScreenFade on \"" + gameObject().name() +
                           "\" needs a SceneTransition on the same object; it fades nothing");
        return;
    }
    // Enabling again with the same transition must not subscribe a second time.
    if (_transition == transition) return;
    _transition = transition;
    engine::Ref<ScreenFade> self(this);
    _startedToken = transition->Started.Subscribe([self] {
        if (ScreenFade* fade = self.get()) fade->StartFade();
    });
}

void ScreenFade::onDisable() {
    if (_fading) Complete();
}

void ScreenFade::update() {
    if (!_fading || engine::Time::frameCount() == _startFrame) return;
    _elapsed += engine::Time::unscaledDeltaTime();
    if (_elapsed >= _duration) Complete();
}

void ScreenFade::StartFade() {
    if (_fading) return;
    if (_completed) { // the screen is covered already: a later load need not wait
        Complete();
        return;
    }
    _fading = true;
    _elapsed = 0.0f;
    // The frame that starts the fade shows it from 0; time counts from the next one.
    _startFrame = engine::Time::frameCount();
    // Listed before a zero duration completes below, so that an instant fade covers the screen
    // too.
    Show(*this);
    if (_duration <= 0.0f) Complete();
}

void ScreenFade::Complete() {
    // Both flags are set before subscribers run: if one disables this object, onDisable finds
    // _fading false and does not complete again.
    _fading = false;
    _completed = true;
    if (SceneTransition* transition = _transition.get()) transition->CompleteTransition();
}

} // namespace Zemra
