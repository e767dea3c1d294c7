#include "app/Windowed.h"

#include "app/AutoplayInput.h"
#include "app/HotReload.h"
#include "app/Recording.h"
#include "app/RunReport.h"
#include "app/Runtime.h"
#include "app/ScriptedInput.h"
#include "app/WindowModule.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Letterbox.h"
#include "engine/render/components/RenderSystem.h"
#include "engine/render/components/Screen.h"
#include "engine/scene/Assets.h"
#include "engine/window/PlatformWindow.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iostream>

namespace stickrun {
namespace {

/// Window events (and, in a scripted screenshot run, the input script) become the frame's input; a
/// quit request ends the loop.
class WindowInput : public engine::System {
  public:
    WindowInput(engine::PlatformWindow& window, std::optional<engine::InputScript> script, bool record)
        : window_(window), script_(std::move(script)) {
        // Every event of a frame is written at the frame's start: replayed headless, it lands in the same
        // frame.
        if (record) recordInput(recorded);
    }
    ~WindowInput() override { engine::InputState::current().setRecorder(nullptr); }
    void frameStart() override {
        auto& input = engine::InputState::current();
        input.beginFrame();
        placePicture();
        if (!window_.pollEvents(input)) quit = true;
        placePicture();
        if (script_) feedCurrentFrame(*script_, world());
    }
    /// The portrait picture, letterboxed in the drawable: the screen the game sees, where the renderer
    /// puts it, and where input positions count from.
    void placePicture() {
        const glm::ivec2 drawable = window_.drawableSize();
        const engine::LetterboxRect picture = engine::letterbox(drawable, kPictureAspect);
        engine::Screen::setSize(picture.size);
        window_.setPictureOrigin(picture.origin);
        if (auto* render = engine::RenderSystem::current())
            render->renderer().setOutput(drawable, picture.origin);
    }
    static constexpr float kPictureAspect =
        float(engine::Screen::kDefaultWidth) / engine::Screen::kDefaultHeight;
    int order() const override { return -100; }
    bool quit = false;
    std::vector<engine::InputEvent> recorded;

  private:
    engine::PlatformWindow& window_;
    std::optional<engine::InputScript> script_;
};

/// The game's icon (assets/sprites/icon.png, made by scripts/make-icon.py); a missing file leaves the
/// system's icon.
void setIcon(engine::PlatformWindow& window) {
    try {
        const engine::Image icon =
            engine::loadImage(engine::Assets::resolve("sprites/icon.png", "").string());
        window.setIcon(icon.width, icon.height, icon.pixels.data(), icon.pixels.size());
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("The window keeps the system's icon: ") + e.what());
    }
}

/// Writes the frame-time figures of a window run: how long each frame kept the game busy.
bool writeFrameTimes(std::vector<double> ms, const std::string& path, const engine::PlatformWindow& window,
                     double drawCalls, double triangles) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        if (ms.empty()) return 0.0;
        std::size_t i = static_cast<std::size_t>(std::ceil(q * double(ms.size()))) - 1;
        return ms[std::min(i, ms.size() - 1)];
    };
    double sum = 0;
    for (double v : ms)
        sum += v;
    std::ofstream out(path, std::ios::binary);
    out << fmt::format(
        "{{\n  \"frames\": {},\n  \"median_ms\": {:.3f},\n  \"p90_ms\": {:.3f},\n  \"p99_ms\": "
        "{:.3f},\n  \"max_ms\": {:.3f},\n  \"mean_ms\": {:.3f},\n  \"budget_ms\": 16.667,\n  "
        "\"draw_calls\": {:.1f},\n  \"triangles\": {:.0f},\n  \"msaa_samples\": {},\n  "
        "\"gl_renderer\": \"{}\"\n}}\n",
        ms.size(), at(0.5), at(0.9), at(0.99), ms.empty() ? 0.0 : ms.back(),
        ms.empty() ? 0.0 : sum / double(ms.size()), drawCalls, triangles, window.msaaSamples(),
        window.rendererName());
    return static_cast<bool>(out);
}

/// Frames drawn (and shown) in a screenshot run up to and including the frame at --at: enough for
/// everything that is made when first drawn (meshes and textures on the GPU, shaders) to be in place.
constexpr int kDrawnFramesBeforeShot = 3;

} // namespace

int runWindowed(const Options& options) {
    std::optional<engine::InputScript> script;
    if (!loadInputScript(options, script)) return 2;
    std::unique_ptr<engine::PlatformWindow> window;
    try {
        engine::WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.msaaSamples = options.msaa;
        window = WindowModule::load().openWindow(settings);
    } catch (const WindowModuleError& e) {
        std::cerr << "stickrun: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "stickrun: the window cannot open: " << e.what()
                  << "\n(no display? run under xvfb-run, or use --headless)\n";
        return 1;
    }
    engine::Screen::setSize(engine::letterbox(window->drawableSize(), float(engine::Screen::kDefaultWidth) /
                                                                          engine::Screen::kDefaultHeight)
                                .size);
    RunReport report;
    std::vector<double> frameTimes;
    double drawCalls = 0, triangles = 0;
    try {
        Runtime runtime(options, true);
        report.listen(runtime);
        auto input = std::make_unique<WindowInput>(*window, std::move(script), options.record.has_value());
        WindowInput* in = input.get();
        runtime.addSystem(std::move(input));
        AutoplayInput* autoplay = nullptr;
        if (options.autoplay) {
            auto system = std::make_unique<AutoplayInput>();
            autoplay = system.get();
            runtime.addSystem(std::move(system));
        }
        if (!runtime.openFirstScene()) {
            std::cerr << "stickrun: the scene could not be opened (see the errors above)\n";
            return 1;
        }
        auto* render = engine::RenderSystem::current();
        setIcon(*window);
        window->takeFocus();
        if (options.hotReload) runtime.addSystem(std::make_unique<HotReload>(*render));
        const bool screenshot = options.screenshot.has_value();
        // A screenshot or recorded run steps in exact 1/60 s frames, so the frame at --at is the same
        // every time and a recording replays headless frame for frame.
        const bool fixedFrames = screenshot || options.record.has_value() || options.input.has_value();
        const int lastFrame =
            options.secondsGiven ? static_cast<int>(std::llround(options.seconds * 60.0)) : -1;
        // A screenshot shows one frame: the frames well before it are stepped exactly as drawn ones but
        // not drawn (the 3D scene is only tested for visibility, as headless; the 2D layer is still laid
        // out, so the UI atlas and the text caches fill as when drawing) nor shown, and not held to the
        // frame rate. The last few frames up to the shot are drawn and shown, so the picture is the one
        // that drawing every frame gives (docs/command-line.md, "Screenshots").
        const bool skipEarlyFrames = screenshot && !options.frameTimes;
        auto drawsNextFrame = [&] {
            return !skipEarlyFrames ||
                   runtime.world().clock().unscaledTime + kDrawnFramesBeforeShot / 60.0 + 1e-9 >= options.at;
        };
        int frames = 0;
        while (!in->quit && frames != lastFrame) {
            window->setTargetFrameRate(engine::Time::targetFrameRate());
            // Screenshot and recorded runs step exact 1/60 s frames, so the frame at --at and every
            // recorded event land the same every time.
            float dt = static_cast<float>(std::min(window->frameTime(), 0.1));
            if (dt <= 0) dt = 1.0f / 60.0f;
            const bool drawn = drawsNextFrame();
            render->setVisibilityOnly(!drawn);
            runtime.frame(fixedFrames ? std::nullopt : std::optional<float>(dt));
            ++frames;
            if (screenshot && runtime.world().clock().unscaledTime + 1e-9 >= options.at) {
                try {
                    render->renderer().saveScreenshot(*options.screenshot);
                } catch (const std::exception& e) {
                    std::cerr << "stickrun: cannot save the screenshot: " << e.what() << "\n";
                    return 1;
                }
                break;
            }
            if (!drawn) continue;
            window->swap();
            // The first frame loads shaders and uploads the scene: it is start-up, not a frame of play.
            if (options.frameTimes && frames > 1) {
                frameTimes.push_back(window->busyTime() * 1000.0);
                drawCalls += render->renderer().lastFrameStats().drawCalls;
                triangles += render->renderer().lastFrameStats().triangles;
            }
        }
        const double timed = std::max<double>(1.0, double(frameTimes.size()));
        if (options.frameTimes && !writeFrameTimes(frameTimes, *options.frameTimes, *window,
                                                   drawCalls / timed, triangles / timed)) {
            std::cerr << "stickrun: cannot write the frame times to " << *options.frameTimes << "\n";
            return 1;
        }
        if (options.record && !writeRecording(*options.record, in->recorded)) return 1;
        if (autoplay || options.report) report.finish(frames);
        if (autoplay) std::cout << "autoplay: " << report.summary() << "\n";
        if (options.report) {
            if (!report.write(*options.report)) {
                std::cerr << "stickrun: cannot write the report to " << *options.report << "\n";
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "stickrun: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace stickrun
