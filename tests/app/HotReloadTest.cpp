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

    // The window plays until the test closes it, once the fixed save has been reloaded (at most five
    // minutes of play, should a message never come).
    const std::string game = "'" STICKRUN_BINARY "' --scene Level_1 --hot-reload --seconds 300 --seed 7" +
                             std::string(" --assets '") + (dir / "assets").string() + "' --data-dir '" +
                             (dir / "data").string() + "' --record '" + (dir / "rec.json").string() +
                             "' --report '" + (dir / "report.json").string() + "'";
    const std::string pid = (dir / "game.pid").string();
    const std::string cmd = *prefix + testsupport::backgroundGame(game, pid);
    // A save is written beside the scene and moved over it, so the game never reads half a file.
    auto save = [&](const std::string& text) {
        std::ofstream(dir / "assets/scenes/Level_1.json.part") << text;
        fs::rename(dir / "assets/scenes/Level_1.json.part", scene);
    };
    int rc = 0;
    std::string output;
    std::thread window([&] { rc = testsupport::runWindowCommand(cmd, output); });
    // Once the hot reload knows the files, the window plays on. The files are looked at twice a second
    // by the clock, however slowly a busy machine draws.
    bool refused = false, fixed = false;
    const bool started = testsupport::waitForOutput("Hot reload: watching scenes/", 120);
    if (started) {
        save(R"({"objects": [{"name": "Broken", "position": [0, 1e400, 0]}]})");
        refused = testsupport::waitForOutput("the number 1e400 is beyond", 120);
        save(original.str());
        fixed = testsupport::waitForOutput("Hot reload: scenes/Level_1.json changed", 120);
    }
    testsupport::stopWindowGame(pid);
    window.join();
    EXPECT_TRUE(started && refused && fixed) << "started " << started << ", broken save reported " << refused
                                             << ", fixed save reloaded " << fixed << "\n"
                                             << output;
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
