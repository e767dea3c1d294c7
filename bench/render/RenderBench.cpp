// Frame time of the renderer: 1,000 lit cubes through the OpenGL backend (run under a display, for
// example `xvfb-run -a bench_render`), and the CPU cost of submitting them headless.
#include "engine/render/GlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// A 10 x 10 x 10 block of cubes in front of the camera, every one inside the view.
std::vector<glm::mat4> cubeGrid() {
    std::vector<glm::mat4> models;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            for (int z = 0; z < 10; ++z)
                models.push_back(
                    glm::translate(glm::mat4(1.0f), glm::vec3(x - 4.5f, y - 4.5f, 10.0f + z) * 1.5f));
    return models;
}

RenderCamera benchCamera(glm::ivec2 size) {
    RenderCamera c;
    c.view = viewMatrix({0, 0, -12}, glm::quat(1, 0, 0, 0));
    c.projection = perspectiveProjection(60, float(size.x) / float(size.y), 0.3f, 200);
    c.viewport = {0, 0, float(size.x), float(size.y)};
    c.clearColor = {0.5f, 0.7f, 1.0f, 1.0f};
    return c;
}

void renderCubes(Renderer& r, glm::ivec2 size, const std::vector<glm::mat4>& models, MeshHandle cube) {
    Material material;
    material.color = {0.9f, 0.4f, 0.2f, 1.0f};
    r.beginFrame(size);
    r.setCamera(benchCamera(size));
    for (const glm::mat4& m : models)
        r.draw(cube, material, m);
    r.endFrame();
}

// Whole frames: submission, GL drawing and the buffer swap (vsync off, no cap). Arg: MSAA samples.
void BM_Frame1000LitCubes(benchmark::State& state) {
    std::unique_ptr<Window> window;
    try {
        WindowSettings settings;
        settings.vsync = false;
        settings.msaaSamples = int(state.range(0));
        window = std::make_unique<Window>(settings);
    } catch (const WindowError& e) {
        state.SkipWithError((std::string("no display (run under xvfb-run -a): ") + e.what()).c_str());
        return;
    }
    Renderer r(std::make_unique<GlBackend>());
    r.setLighting(DirectionalLight{}, glm::vec3(0.3f));
    auto models = cubeGrid();
    MeshHandle cube = r.primitive(Primitive::Cube);
    glm::ivec2 size = window->drawableSize();
    InputState input;
    for (int warm = 0; warm < 3; ++warm) {
        renderCubes(r, size, models, cube);
        window->swap();
    }
    for (auto _ : state) {
        window->pollEvents(input);
        renderCubes(r, size, models, cube);
        window->swap();
    }
    state.counters["drawCalls"] = r.lastFrameStats().drawCalls;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame1000LitCubes)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Submission and culling alone (no GL).
void BM_Submit1000CubesHeadless(benchmark::State& state) {
    Renderer r(Renderer::Backend::Headless);
    auto models = cubeGrid();
    MeshHandle cube = r.primitive(Primitive::Cube);
    for (auto _ : state)
        renderCubes(r, {540, 960}, models, cube);
    state.SetItemsProcessed(state.iterations() * int64_t(models.size()));
}
BENCHMARK(BM_Submit1000CubesHeadless)->Unit(benchmark::kMicrosecond);

} // namespace
