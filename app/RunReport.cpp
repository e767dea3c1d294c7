/*
 * Gathers the events and totals of a run into one JSON object. Construction starts the log
 * capture, listening adds callbacks that append to the object as the game runs, and finishing
 * fills in the totals and the captured log. The summary and the file are made from the object as
 * it then stands, so finish has to come before both. Callbacks refer to this object and to the
 * runtime, so both must exist while events can still arrive.
 */
#include "app/RunReport.h"

#include "app/Modules.h"
#include "app/Runtime.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Scenes.h"

#include <fmt/format.h>

#include <fstream>

namespace stickrun {

// The lists exist from the start, so a run without sounds or state pushes still reports them as
// empty arrays.
RunReport::RunReport()
    : report_({{"states", nlohmann::json::array()},
               {"log", nlohmann::json::array()},
               {"scene_loads", nlohmann::json::array()},
               {"sounds", nlohmann::json::array()}}),
      capture_(std::make_unique<engine::LogCapture>()) {}

// Call this once the runtime has opened the stores: the starting money is read here, and finish
// subtracts it.
void RunReport::listen(Runtime& runtime) {
    runtime_ = &runtime;
    startMoney_ = moneyReport();
    auto now = [this] { return runtime_->world().clock().unscaledTime; };
    engine::Scenes::addLoadListener([this, now](const std::string& scene) {
        report_["scene_loads"].push_back({{"scene", scene}, {"time", now()}});
    });
    soundsListener_ = observeSounds([this, now](const std::string& clip) {
        report_["sounds"].push_back({{"clip", clip}, {"time", now()}});
    });
    observeStatePushes([this, now](const std::string& state) {
        report_["states"].push_back({{"state", state}, {"time", now()}});
        // Only the first win or lose decides. A WinState at 12.5 s followed by a LoseState at 13 s
        // stays "win" with outcome_time 12.5, though both pushes are listed.
        if ((state == "WinState" || state == "LoseState") && outcome_ == "none") {
            outcome_ = state == "WinState" ? "win" : "lose";
            report_["outcome_time"] = now();
        }
    });
}

RunReport::~RunReport() {
    // The id is still -1 when listen was never called, as when the runtime fails to construct.
    if (soundsListener_ >= 0) stopObservingSounds(soundsListener_);
}

// Moves the captured entries into the report; clearing the capture lets a later call add only
// newer entries. The color key appears only for messages that carry one.
void RunReport::addLog() {
    for (const auto& e : capture_->entries()) {
        nlohmann::json j = {{"level", engine::Log::levelName(e.level)},
                            {"message", engine::Log::plainText(e.message)},
                            {"time", e.time}};
        if (auto color = engine::Log::colorOf(e.message)) j["color"] = *color;
        report_["log"].push_back(j);
    }
    capture_->clear();
}

void RunReport::finish(int frames, bool withStores) {
    if (withStores) {
        report_["stores"] = storesReport();
        report_["money"] = moneyReport();
        // Starting with 120 and ending with 150 gives 30; the result is negative when more was
        // spent than won.
        report_["money_won"] = moneyReport() - startMoney_;
        report_["multiplier"] = multiplierReport();
    }
    report_["frames"] = frames;
    // Derived from the frame count at 60 frames per second, not from a clock: 90 frames give 1.5
    // s.
    report_["seconds"] = frames / 60.0;
    report_["outcome"] = outcome_;
    // Without a win or loss the key is still written, as null; summary tests for a number for this
    // reason.
    if (!report_.contains("outcome_time")) report_["outcome_time"] = nullptr;
    addLog();
}

std::string RunReport::summary() const {
    std::string line = outcome_;
    if (report_.contains("outcome_time") && report_["outcome_time"].is_number())
        line += fmt::format(" at {:.2f} s", report_["outcome_time"].get<double>());
    // The fallbacks 1.0 and 0.0 apply when finish ran without the stores and left these keys out.
    line += fmt::format(", multiplier x{}", report_.value("multiplier", 1.0));
    line += fmt::format(", money won {}", report_.value("money_won", 0.0));
    line += fmt::format(" ({} frames)", report_.value("frames", 0));
    return line;
}

bool RunReport::write(const std::string& path) const {
    std::ofstream out(path);
    if (!out) return false;
    // Any byte that is not UTF-8 that got into the report becomes U+FFFD instead of an abort.
    out << report_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return static_cast<bool>(out);
}

} // namespace stickrun
