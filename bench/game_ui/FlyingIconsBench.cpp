// 100 money icons in flight on the HUD canvas: the cost of a frame (layout, tweens, hooks).

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/components/Screen.h"
#include "engine/store/Stores.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/components/TweenDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/animation/TweenSettings.h"
#include "game/ui/FlyingUI.h"
#include "game/ui/FlyingUITarget.h"
#include "game/ui/RegisterUIClasses.h"

#include <benchmark/benchmark.h>

namespace {

// Tweens, stores, screen size and settings are reached through static calls, so they are set up
// before the world; the tween list is cleared here and again at the end so that nothing carries
// over between runs.
void BM_HundredFlyingIcons(benchmark::State& state) {
    engine::Log::setTerminalEcho(false);
    Zemra::UI::RegisterUIClasses();
    engine::Stores::openInMemory();
    engine::Tweens::clear();
    engine::Screen::setSize({540, 960});
    Zemra::Animations::TweenSettings::InjectInstance(std::make_shared<Zemra::Animations::TweenSettings>());
    engine::World world;
    engine::TweenDriver tweens;
    engine::UiSystem ui;
    world.addSystem(&tweens);
    world.addSystem(&ui);
    engine::SceneObject& hud = world.createObject("HUD");
    hud.addComponent<engine::Canvas>();
    hud.addComponent<engine::RectTransform>();
    engine::SceneObject& money = world.createObject("money", &hud.transform());
    auto& counter = money.addComponent<engine::RectTransform>();
    // The target is pinned to the parent's {1, 1} anchor while icons are pinned to {0, 0}, so each
    // icon has a real distance to cross.
    counter.anchorMin = counter.anchorMax = {1, 1};
    counter.sizeDelta = {80, 40};
    money.addComponent<Zemra::FlyingUITarget>();
    // The index only spreads the start points: i = 707 gives x = 707 % 500 = 207 and y = 707 % 900
    // = 707.
    auto spawn = [&](int i) {
        engine::SceneObject& icon = world.createObject("icon", &hud.transform());
        auto& rect = icon.addComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = {static_cast<float>(i % 500), static_cast<float>(i % 900)};
        rect.sizeDelta = {40, 40};
        icon.addComponent<engine::UiImage>();
        auto& fly = icon.addComponent<Zemra::FlyingUI>();
        fly._scale.duration = 1.0f;
        fly._amount = {1, 3};
    };
    for (int i = 0; i < 100; ++i)
        spawn(i);
    // One untimed frame, so the first hundred icons' first-frame work stays out of the
    // measurement.
    world.frame(1.0f / 60);
    int frame = 0;
    for (auto _ : state) {
        world.frame(1.0f / 60);
        // Keep a hundred in flight: landed icons are replaced by new ones, a few per frame.
        const int flying = static_cast<int>(world.findAll<Zemra::FlyingUI>().size());
        // With 97 icons still flying, i runs from 97 to 99 and three are spawned; the cost of this
        // top-up is part of the measured time.
        for (int i = flying; i < 100; ++i)
            spawn(frame * 7 + i);
        // Moves the next top-up's start points on by seven, so replacements don't keep reusing the
        // same spots.
        ++frame;
    }
    engine::Tweens::clear();
}
BENCHMARK(BM_HundredFlyingIcons)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
