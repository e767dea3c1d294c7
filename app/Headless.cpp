#include "app/Headless.h"

#include "app/Modules.h"
#include "app/Runtime.h"
#include "app/ScriptedInput.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/log/Utf8.h"
#include "engine/scene/Scenes.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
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

nlohmann::json logEntry(const engine::LogEntry& e) {
    nlohmann::json j = {{"level", engine::Log::levelName(e.level)},
                        {"message", engine::Log::plainText(e.message)},
                        {"time", e.time}};
    if (auto color = engine::Log::colorOf(e.message)) j["color"] = *color;
    return j;
}

/// The report as text: any byte that is not UTF-8 that got into it becomes U+FFFD instead of an abort.
std::string dumpReport(const nlohmann::json& report) {
    return report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

int runHeadless(const Options& options) {
    std::optional<engine::InputScript> script;
    if (!loadInputScript(options, script)) return 2;
    nlohmann::json report = {{"states", nlohmann::json::array()},
                             {"log", nlohmann::json::array()},
                             {"scene_loads", nlohmann::json::array()}};
    engine::LogCapture capture;
    int frames = 0;
    std::string outcome = "none";
    try {
        Runtime runtime(options, false);
        runtime.addSystem(std::make_unique<ScriptInput>(std::move(script)));
        auto now = [&] { return runtime.world().clock().unscaledTime; };
        engine::Scenes::addLoadListener([&](const std::string& scene) {
            report["scene_loads"].push_back({{"scene", scene}, {"time", now()}});
        });
        observeStatePushes([&](const std::string& state) {
            report["states"].push_back({{"state", state}, {"time", now()}});
            if (state == "WinState") outcome = "win";
            if (state == "LoseState") outcome = "lose";
        });
        if (!runtime.openFirstScene()) {
            for (const auto& e : capture.entries())
                report["log"].push_back(logEntry(e));
            std::cerr << "stickrun: the scene could not be opened\n";
            if (options.report) std::ofstream(*options.report) << dumpReport(report) << "\n";
            return 1;
        }
        const int total = static_cast<int>(std::llround(options.seconds * 60.0));
        for (frames = 0; frames < total; ++frames)
            runtime.frame(kFrame);
        report["stores"] = storesReport();
        report["money"] = moneyReport();
    } catch (const std::exception& e) {
        std::cerr << "stickrun: " << engine::Utf8::printable(e.what()) << "\n";
        return 1;
    }
    report["frames"] = frames;
    report["seconds"] = frames / 60.0;
    report["outcome"] = outcome;
    for (const auto& e : capture.entries())
        report["log"].push_back(logEntry(e));
    if (options.report) {
        std::ofstream out(*options.report);
        if (!out) {
            std::cerr << "stickrun: cannot write the report to " << *options.report << "\n";
            return 1;
        }
        out << dumpReport(report) << "\n";
    }
    return 0;
}

} // namespace stickrun
