// One frame of a busy screen of UI: 300 elements (rounded images, some filled) and 2,000 glyphs in 40 labels,
// laid out and submitted to a headless renderer, which keeps the batch without drawing. The counters give
// the quads and the 2D draw calls of the frame (each 2D batch is one draw call in the window).

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/components/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Screenful {
    engine::World world;
    engine::UiSystem ui;
    engine::Renderer renderer{engine::Renderer::Backend::Headless};

    Screenful() {
        engine::Log::setTerminalEcho(false);
        engine::Screen::setSize({1080, 1920});
        engine::SceneObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        for (int i = 0; i < 300; ++i) {
            engine::SceneObject& o = world.createObject("Element " + std::to_string(i), &canvas.transform());
            auto& rt = o.addComponent<engine::RectTransform>();
            rt.anchoredPosition = {float(i % 10) * 50 - 225, float(i / 10) * 30 - 435};
            rt.sizeDelta = {46, 26};
            auto& image = o.addComponent<engine::RoundedImage>();
            image.setShapeSettings({{8, 8, 8, 8}});
            if (i % 3 == 0) {
                image.fillMethod = engine::FillMethod::Horizontal;
                image.setFillAmount(0.5f);
            }
        }
        const std::string fifty = "Fifty characters of text for the UI benchmark run."; // 2,000 in 40 labels
        for (int i = 0; i < 40; ++i) {
            engine::SceneObject& o = world.createObject("Label " + std::to_string(i), &canvas.transform());
            auto& rt = o.addComponent<engine::RectTransform>();
            rt.anchoredPosition = {0, float(i) * 22 - 440};
            rt.sizeDelta = {500, 22};
            auto& text = o.addComponent<engine::UiText>();
            text.text = fifty.substr(0, 50);
            text.fontSize = 16;
            text.wrap = false;
        }
    }
    ~Screenful() { engine::Screen::setSize({engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight}); }
};

void BM_UiFrame(benchmark::State& state) {
    Screenful s;
    for (auto _ : state) {
        s.renderer.beginFrame({1080, 1920});
        s.ui.draw(s.renderer);
        s.renderer.endFrame();
    }
    const engine::FrameStats& stats = s.renderer.lastFrameStats();
    state.counters["quads"] = stats.uiQuads;
    state.counters["drawCalls"] = stats.batches2D;
    state.counters["elements"] = double(s.ui.nodes().size());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutAndHitTest(benchmark::State& state) {
    Screenful s;
    for (auto _ : state) {
        s.ui.layout();
        benchmark::DoNotOptimize(s.ui.raycast({540, 960}));
    }
}
BENCHMARK(BM_UiLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
