#include "app/Headless.h"

#include "app/RunReport.h"
#include "app/Runtime.h"
#include "app/ScriptedInput.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/log/Utf8.h"

#include <cmath>
#include <iostream>

namespace stickrun {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Feeds the input script at the start of every frame.
class ScriptInput : public engine::System {
  public:
    explicit ScriptInput(std::optional<engine::InputScript> script) : script_(std::move(script)) {}
    void frameStart() override {
        engine::InputState::current().beginFrame();
        if (script_) feedCurrentFrame(*script_);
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
    try {
        Runtime runtime(options, false);
        report.listen(runtime);
        runtime.addSystem(std::make_unique<ScriptInput>(std::move(script)));
        if (!runtime.openFirstScene()) {
            report.addLog();
            std::cerr << "stickrun: the scene could not be opened\n";
            if (options.report) report.write(*options.report);
            return 1;
        }
        const int total = static_cast<int>(std::llround(options.seconds * 60.0));
        int frames = 0;
        for (frames = 0; frames < total; ++frames)
            runtime.frame(kFrame);
        report.finish(frames);
        if (options.report && !report.write(*options.report)) {
            std::cerr << "stickrun: cannot write the report to " << engine::Utf8::printable(*options.report)
                      << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "stickrun: " << engine::Utf8::printable(e.what()) << "\n";
        return 1;
    }
    return 0;
}

} // namespace stickrun
