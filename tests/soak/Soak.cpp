// One process through many scene loads: a level played with the scripted inputs of a win and of a
// loss by turns, reloaded after each outcome, again and again. Prints resident memory over the loads
// and every error with how often it came, as JSON; exits 1 when memory after the last load is more
// than 10 % above what it was after load 10, when a script's outcome changes, or on any error.
//
//   stickrun_soak [--loads N] [--scene Level_1] [--win FILE] [--lose FILE] [--cap SECONDS]
//
// --cap ends a play after that much game time without an outcome (default 60 s).

#include "app/Modules.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/Scenes.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

// Under the address sanitizer, freed memory waits in a quarantine (256 MB by default) before it is
// used again, which would read as growth for hundreds of loads; a small one fills within the first
// loads, so that what grows after load 10 is the game's. Without the sanitizer this is never called.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double residentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Feeds the script of the current play, its times counted from the play's start.
class PlayInput : public engine::System {
  public:
    void frameStart() override {
        engine::InputState::current().beginFrame();
        if (!script) return;
        const auto& clock = engine::World::current().clock();
        script->apply(clock.unscaledTime - clock.unscaledDeltaTime - start, clock.unscaledTime - start,
                      engine::InputState::current());
    }
    int order() const override { return -100; }
    const engine::InputScript* script = nullptr;
    double start = 0;
};

} // namespace

int main(int argc, char** argv) {
    int loads = 1000;
    double cap = 60;
    std::string scene = "Level_1";
    std::string win = STICKRUN_TESTS_DIR "/levels/Level_1_win.json";
    std::string lose = STICKRUN_TESTS_DIR "/levels/Level_1_lose.json";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--loads")
            loads = std::stoi(value);
        else if (flag == "--scene")
            scene = value;
        else if (flag == "--win")
            win = value;
        else if (flag == "--lose")
            lose = value;
        else if (flag == "--cap")
            cap = std::stod(value);
        else {
            std::cerr << "stickrun_soak: unknown option " << flag << "\n";
            return 2;
        }
    }
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("stickrun-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    engine::Log::setTerminalEcho(false);
    engine::LogCapture capture;
    const auto began = std::chrono::steady_clock::now();
    nlohmann::json memory = nlohmann::json::array();
    std::map<std::string, int> errors;
    std::map<std::string, int> outcomes;
    bool changed = false;
    {
        const engine::InputScript scripts[2] = {engine::InputScript::load(win),
                                                engine::InputScript::load(lose)};
        const char* expected[2] = {"WinState", "LoseState"};
        stickrun::Options options;
        options.headless = true;
        options.scene = scene;
        options.seed = 7;
        options.dataDir = dataDir.string();
        stickrun::Runtime runtime(options, false);
        auto input = std::make_unique<PlayInput>();
        PlayInput* feed = input.get();
        runtime.addSystem(std::move(input));
        std::string outcome;
        stickrun::observeStatePushes([&](const std::string& state) {
            if (state == "WinState" || state == "LoseState") outcome = state;
        });
        for (int load = 1; load <= loads; ++load) {
            const int which = (load - 1) % 2;
            outcome.clear();
            engine::Random::seed(7);
            engine::Scenes::loadNow(scene);
            feed->script = &scripts[which];
            feed->start = runtime.world().clock().unscaledTime;
            const int frames = static_cast<int>(cap * 60);
            for (int f = 0; f < frames && outcome.empty(); ++f)
                runtime.frame(kFrame);
            // A second after the outcome, as a player would see it before the reload.
            for (int f = 0; f < 60; ++f)
                runtime.frame(kFrame);
            ++outcomes[(which == 0 ? "win script: " : "lose script: ") +
                       (outcome.empty() ? "none" : outcome)];
            if (outcome != expected[which]) changed = true;
            for (const auto& e : capture.entries())
                if (e.level == engine::LogLevel::Error) ++errors[engine::Log::plainText(e.message)];
            capture.clear();
            if (load == 1 || load == 10 || load % 100 == 0 || load == loads) {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                memory.push_back(
                    {{"load", load}, {"resident_mb", residentMegabytes()}, {"seconds", seconds}});
            }
        }
    }
    std::filesystem::remove_all(dataDir);
    nlohmann::json report = {{"loads", loads}, {"memory", memory}, {"outcomes", outcomes}};
    report["errors"] = nlohmann::json::array();
    for (const auto& [message, count] : errors)
        report["errors"].push_back({{"message", message}, {"count", count}});
    double at10 = 0, last = 0;
    for (const auto& m : memory) {
        if (m["load"] == 10) at10 = m["resident_mb"];
        last = m["resident_mb"];
    }
    report["growth_after_10"] = at10 > 0 ? last / at10 - 1.0 : 0.0;
    report["seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    const bool grew = at10 > 0 && last > at10 * 1.10;
    if (grew) std::cerr << "stickrun_soak: resident memory grew by more than 10 % after load 10\n";
    if (changed) std::cerr << "stickrun_soak: a script did not reach its outcome every time\n";
    if (!errors.empty()) std::cerr << "stickrun_soak: errors were logged\n";
    return grew || changed || !errors.empty() ? 1 : 0;
}
