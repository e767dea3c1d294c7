// The shipped levels played headless with the committed input scripts: the winning script wins and
// saves the level's completion; the one that steers into a melting zone loses, the one that skips the
// pieces before a roof rail crashes there, and a player who presses and holds still loses every level.

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct RunCase {
    const char* scene;
    const char* script;
    const char* outcome; ///< the state pushed at the end of the run
    int level;
    double notBefore = 0; ///< the end comes this late at the earliest (a loss later than holding still's)
};

nlohmann::json runLevel(const RunCase& c, const fs::path& dir) {
    fs::create_directories(dir);
    fs::path report = dir / "report.json";
    std::string cmd = std::string("'") + STICKRUN_BINARY + "' --headless --scene " + c.scene +
                      " --seconds 45 --input '" + STICKRUN_TESTS_DIR + "/levels/" + c.script +
                      "' --report '" + report.string() + "' --data-dir '" + (dir / "data").string() +
                      "' --seed 7 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    return nlohmann::json::parse(in);
}

} // namespace

TEST(LevelRun, TheCommittedScriptsWinOrLoseTheirLevels) {
    // clang-format off
    const RunCase cases[] = {
        {"Level_1", "Level_1_win.json", "WinState", 1},
        {"Level_2", "Level_2_win.json", "WinState", 2},
        {"Level_3", "Level_3_win.json", "WinState", 3},
        {"Level_1", "Level_1_lose.json",       "LoseState", 1, 5.0},  // holding still loses at 3.6 s
        {"Level_2", "Level_2_rail_crash.json", "LoseState", 2, 15.0}, // on the second rail
        {"Level_1", "hold_still.json",         "LoseState", 1},
        {"Level_2", "hold_still.json",         "LoseState", 2},
        {"Level_3", "hold_still.json",         "LoseState", 3},
    };
    // clang-format on
    for (const RunCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " with " + c.script);
        fs::path dir = fs::temp_directory_path() /
                       ("stickrun-level-" + std::to_string(::getpid()) + "-" + c.scene + "-" + c.script);
        fs::remove_all(dir);
        nlohmann::json r = runLevel(c, dir);
        const auto& states = r["states"];
        ASSERT_EQ(states.size(), 2u) << r["states"].dump();
        EXPECT_EQ(states[0]["state"], "RunningState");
        EXPECT_EQ(states[1]["state"], c.outcome);
        double end = states[1]["time"].get<double>();
        EXPECT_GE(end, c.notBefore);
        if (std::string(c.outcome) == "WinState") {
            EXPECT_GE(end, 20.0) << "a level takes 20 to 40 seconds";
            EXPECT_LE(end, 40.0);
        }
        std::string key = "CompletedLevel_" + std::to_string(c.level);
        const auto& saves = r["stores"]["saves"];
        if (std::string(c.outcome) == "WinState")
            EXPECT_EQ(saves.value(key, 0), 1) << saves.dump();
        else
            EXPECT_FALSE(saves.contains(key)) << saves.dump();
        EXPECT_EQ(r["stores"]["preferences"].value("RecentLevel", 0), c.level);
        for (const auto& e : r["log"])
            EXPECT_NE(e["level"], "error") << e["message"];
        fs::remove_all(dir);
    }
}
