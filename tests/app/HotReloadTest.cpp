// Hot reload in a window under Xvfb: a scene saved with an error replaces nothing and shows its
// errors; saved again without it, the scene is loaded again while the window plays.

#include "tests/support/WindowRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

TEST(HotReload, ABrokenSaveShowsItsErrorsAndAFixedOneReloadsTheScene) {
    std::string why;
    const auto prefix = testsupport::windowCommandPrefix(why);
    if (!prefix) GTEST_SKIP() << why;
    const fs::path dir = fs::temp_directory_path() / ("stickrun-hot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(STICKRUN_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    const fs::path scene = dir / "assets/scenes/Level_1.json";
    std::stringstream original;
    original << std::ifstream(scene).rdbuf();

    const std::string cmd =
        *prefix + "'" STICKRUN_BINARY "' --scene Level_1 --hot-reload --seconds 12 --seed 7" + " --assets '" +
        (dir / "assets").string() + "' --data-dir '" + (dir / "data").string() + "' --record '" +
        (dir / "rec.json").string() + "' --report '" + (dir / "report.json").string() + "'";
    int rc = 0;
    std::string output;
    std::thread game([&] { rc = testsupport::runWindowCommand(cmd, output); });
    // The level writes the recent level when it starts: from then on the window plays.
    for (int i = 0; i < 600 && !fs::exists(dir / "data/preferences.db"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::ofstream(scene) << R"({"objects": [{"name": "Broken", "position": [0, 1e400, 0]}]})";
    // The files are looked at twice a second by the clock, however slowly a busy machine draws.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    std::ofstream(scene) << original.str();
    game.join();
    ASSERT_EQ(rc, 0) << cmd << "\n" << testsupport::describeStatus(rc) << "\n" << output;

    const nlohmann::json report = nlohmann::json::parse(std::ifstream(dir / "report.json"));
    ASSERT_EQ(report["scene_loads"].size(), 2u)
        << "the first load and the reload after the fix: " << report["scene_loads"].dump();
    int broken = 0, reloaded = 0;
    for (const auto& e : report["log"]) {
        const std::string m = e["message"];
        broken += m.find("scenes/Level_1.json: line 1, column ") != std::string::npos &&
                  m.find("the number 1e400 is beyond") != std::string::npos;
        reloaded += m.find("Hot reload: scenes/Level_1.json changed") != std::string::npos;
    }
    EXPECT_EQ(broken, 1) << "the broken save is reported, and nothing replaced: " << report["log"].dump(1);
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(report["stores"]["preferences"].value("RecentLevel", 0), 1) << "stored progress stays";
    fs::remove_all(dir);
}
