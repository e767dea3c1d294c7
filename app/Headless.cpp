/*
 * Runs the game without a window: loads the input script, builds the runtime, adds the system that
 * feeds the script and, when asked, the autopilot, then opens a scene and steps a fixed number of
 * frames. The report is created before the runtime and outlives it, so it also covers a runtime
 * that fails to construct. The exit code is 2 when the script cannot be loaded, 1 when the run or
 * a file write fails, and 0 otherwise.
 */
#include "app/Headless.h"

#include "app/AutoplayInput.h"
#include "app/Recording.h"
#include "app/RunReport.h"
#include "app/Runtime.h"
#include "app/ScriptedInput.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/log/Utf8.h"

#include <cmath>
#include <fstream>
#include <iostream>

namespace stickrun {
namespace {

/// Feeds the input script at the start of every frame.
class ScriptInput : public engine::System {
  public:
    explicit ScriptInput(std::optional<engine::InputScript> script) : script_(std::move(script)) {}
    void frameStart() override {
        // Runs with or without a script, and before the frame's events are fed.
        engine::InputState::current().beginFrame();
        if (script_) feedCurrentFrame(*script_, world());
    }
    int order() const override { return -100; }

  private:
    std::optional<engine::InputScript> script_;
};

} // namespace

int runHeadless(const Options& options) {
    std::optional<engine::InputScript> script;
    if (!loadInputScript(options, script)) return 2;
    RunReport report;
    // Declared outside the try block so that a run that throws midway still reports how many
    // frames it completed.
    int frames = 0;
    // Every report has frames, seconds, outcome and the log, also when the run could not start.
    auto finish = [&](int status, bool withStores) {
        report.finish(frames, withStores);
        // A report that cannot be written turns even a successful run into exit code 1.
        if (options.report && !report.write(*options.report)) {
            std::cerr << "stickrun: cannot write the report to " << engine::Utf8::printable(*options.report)
                      << "\n";
            return 1;
        }
        return status;
    };
    try {
        Runtime runtime(options, false);
        report.listen(runtime);
        runtime.addSystem(std::make_unique<ScriptInput>(std::move(script)));
        AutoplayInput* autoplay = nullptr;
        if (options.autoplay) {
            auto system = std::make_unique<AutoplayInput>();
            autoplay = system.get();
            runtime.addSystem(std::move(system));
        }
        std::vector<engine::InputEvent> recorded;
        if (options.record) recordInput(recorded);
        if (!runtime.openFirstScene()) {
            std::cerr << "stickrun: the scene could not be opened\n";
            return finish(1, true);
        }
        // Rounds to the nearest frame: 2.51 s is 150.6 frames and runs 151, where a plain cast
        // would run 150.
        const int total = static_cast<int>(std::llround(options.seconds * 60.0));
        for (frames = 0; frames < total; ++frames)
            runtime.frame();
        // The recorder appends to `recorded` by reference; recording ends here, before the events
        // are written out.
        engine::InputState::current().setRecorder(nullptr);
        if (options.record && !writeRecording(*options.record, recorded)) return finish(1, true);
        const int status = finish(0, true);
        if (autoplay) std::cout << "autoplay: " << report.summary() << "\n";
        runtime.leaveWorldUnfreed(); // main leaves the process next
        return status;
    } catch (const std::exception& e) {
        // A bad build list, or a failure while running: the error goes into the report's log as well.
        engine::Log::error(engine::Utf8::printable(e.what()));
        std::cerr << "stickrun: " << engine::Utf8::printable(e.what()) << "\n";
        // Unwinding has already destroyed the runtime, which closes the stores, so the report must
        // not read them here.
        return finish(1, false);
    }
}

} // namespace stickrun
