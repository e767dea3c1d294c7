#include "app/Headless.h"

#include "app/Modules.h"
#include "app/Runtime.h"
#include "app/ScriptedInput.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/scene/Scenes.h"

#include <nlohmann/json.hpp>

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
        engine::InputState::current().beginFrame();
        if (script_) feedCurrentFrame(*script_, world());
    }
    int order() const override { return -100; }

  private:
    std::optional<engine::InputScript> script_;
};

nlohmann::json logEntry(const engine::LogEntry& e) {
    nlohmann::json j = {{"level", engine::Log::levelName(e.level)},
                        {"message", engine::Log::plainText(e.message)},
                        {"time", e.time}};
    if (auto color = engine::Log::colorOf(e.message)) j["color"] = *color;
    return j;
}

} // namespace

int runHeadless(const Options& options) {
    std::optional<engine::InputScript> script;
    if (!loadInputScript(options, script)) return 2;
    nlohmann::json report = {{"states", nlohmann::json::array()},
                             {"log", nlohmann::json::array()},
                             {"scene_loads", nlohmann::json::array()},
                             {"sounds", nlohmann::json::array()}};
    engine::LogCapture capture;
    int frames = 0;
    std::string outcome = "none";
    // Every report has frames, seconds, outcome and the log, also when the run could not start.
    auto finish = [&](int status) {
        report["frames"] = frames;
        report["seconds"] = frames / 60.0;
        report["outcome"] = outcome;
        for (const auto& e : capture.entries())
            report["log"].push_back(logEntry(e));
        if (options.report) {
            std::ofstream out(*options.report);
            if (!(out << report.dump(2) << "\n")) {
                std::cerr << "stickrun: cannot write the report to " << *options.report << "\n";
                return 1;
            }
        }
        return status;
    };
    try {
        Runtime runtime(options, false);
        runtime.addSystem(std::make_unique<ScriptInput>(std::move(script)));
        auto now = [&] { return runtime.world().clock().unscaledTime; };
        engine::Scenes::addLoadListener([&](const std::string& scene) {
            report["scene_loads"].push_back({{"scene", scene}, {"time", now()}});
        });
        const int soundsListener = observeSounds([&](const std::string& clip) {
            report["sounds"].push_back({{"clip", clip}, {"time", now()}});
        });
        struct StopObserving {
            int id;
            ~StopObserving() { stopObservingSounds(id); }
        } stopObserving{soundsListener};
        observeStatePushes([&](const std::string& state) {
            report["states"].push_back({{"state", state}, {"time", now()}});
            if (state == "WinState") outcome = "win";
            if (state == "LoseState") outcome = "lose";
        });
        if (!runtime.openFirstScene()) {
            std::cerr << "stickrun: the scene could not be opened\n";
            return finish(1);
        }
        const int total = static_cast<int>(std::llround(options.seconds * 60.0));
        for (frames = 0; frames < total; ++frames)
            runtime.frame();
        report["stores"] = storesReport();
        report["money"] = moneyReport();
    } catch (const std::exception& e) {
        // A bad build list, or a failure while running: the error goes into the report's log as well.
        engine::Log::error(e.what());
        std::cerr << "stickrun: " << e.what() << "\n";
        return finish(1);
    }
    return finish(0);
}

} // namespace stickrun
