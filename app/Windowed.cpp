#include "app/Windowed.h"

#include "app/AutoplayInput.h"
#include "app/HotReload.h"
#include "app/Recording.h"
#include "app/RunReport.h"
#include "app/Runtime.h"
#include "app/ScriptedInput.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/render/components/RenderSystem.h"
#include "engine/render/components/Screen.h"
#include "engine/window/Window.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>

namespace stickrun {
namespace {

/// Window events (and, in a scripted screenshot run, the input script) become the frame's input; a
/// quit request ends the loop.
class WindowInput : public engine::System {
  public:
    WindowInput(engine::Window& window, std::optional<engine::InputScript> script, bool record)
        : window_(window), script_(std::move(script)) {
        // Every event of a frame is written at the frame's start: replayed headless, it lands in the same
        // frame.
        if (record) recordInput(recorded);
    }
    ~WindowInput() override { engine::InputState::current().setRecorder(nullptr); }
    void frameStart() override {
        auto& input = engine::InputState::current();
        input.beginFrame();
        if (!window_.pollEvents(input)) quit = true;
        engine::Screen::setSize(window_.drawableSize());
        if (script_) feedCurrentFrame(*script_, world());
    }
    int order() const override { return -100; }
    bool quit = false;
    std::vector<engine::InputEvent> recorded;

  private:
    engine::Window& window_;
    std::optional<engine::InputScript> script_;
};

} // namespace

int runWindowed(const Options& options) {
    std::optional<engine::InputScript> script;
    if (!loadInputScript(options, script)) return 2;
    std::unique_ptr<engine::Window> window;
    try {
        engine::WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        window = std::make_unique<engine::Window>(settings);
    } catch (const std::exception& e) {
        std::cerr << "stickrun: the window cannot open: " << e.what()
                  << "\n(no display? run under xvfb-run, or use --headless)\n";
        return 1;
    }
    engine::Screen::setSize(window->drawableSize());
    RunReport report;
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
        if (options.hotReload) runtime.addSystem(std::make_unique<HotReload>(*render));
        const bool screenshot = options.screenshot.has_value();
        // A screenshot or recorded run steps in exact 1/60 s frames, so the frame at --at is the same
        // every time and a recording replays headless frame for frame.
        const bool fixedFrames = screenshot || options.record.has_value();
        const int lastFrame =
            options.secondsGiven ? static_cast<int>(std::llround(options.seconds * 60.0)) : -1;
        int frames = 0;
        while (!in->quit && frames != lastFrame) {
            window->setTargetFrameRate(engine::Time::targetFrameRate());
            // Screenshot and recorded runs step exact 1/60 s frames, so the frame at --at and every
            // recorded event land the same every time.
            float dt = static_cast<float>(std::min(window->frameTime(), 0.1));
            if (dt <= 0) dt = 1.0f / 60.0f;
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
            window->swap();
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
