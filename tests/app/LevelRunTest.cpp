// The shipped levels played headless with the committed input scripts: the winning script wins and
// saves the level's completion; the one that steers into a melting zone loses, the one that skips the
// pieces before a roof rail crashes there, and a player who presses and holds still loses every level.

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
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
        // The run sounds: the music from the start, the picks, coins and hazards on the way, and the end.
        std::set<std::string> heard;
        for (const auto& s : r["sounds"])
            heard.insert(s["clip"].get<std::string>());
        ASSERT_FALSE(r["sounds"].empty());
        EXPECT_EQ(r["sounds"][0]["clip"], "sounds/music_loop");
        const bool won = std::string(c.outcome) == "WinState";
        EXPECT_TRUE(heard.count(won ? "sounds/win" : "sounds/lose")) << r["sounds"].dump();
        EXPECT_FALSE(heard.count(won ? "sounds/lose" : "sounds/win"));
        if (won) { // a winning run picks pieces and coins and passes melting zones on its way
            for (const char* clip : {"sounds/pick", "sounds/coin", "sounds/melt_hiss"})
                EXPECT_TRUE(heard.count(clip)) << clip << " in " << r["sounds"].dump();
            EXPECT_GT(r["money"].get<double>(), 0) << "coins were picked";
        }
        fs::remove_all(dir);
    }
}

TEST(LevelRun, TheResultWindowsButtonsLeaveTheLevel) {
    struct ButtonCase {
        const char* script;
        const char* outcome;
        const char* nextScene; ///< loaded by the button
        bool completed;        ///< level 1's completion is stored
        int recentLevel;
    };
    // clang-format off
    const ButtonCase cases[] = {
        {"Level_1_win_next.json",   "WinState",  "Level_2", true,  2},
        {"Level_1_lose_retry.json", "LoseState", "Level_1", false, 1},
    };
    // clang-format on
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.script);
        fs::path dir =
            fs::temp_directory_path() / ("stickrun-buttons-" + std::to_string(::getpid()) + "-" + c.script);
        fs::remove_all(dir);
        nlohmann::json r = runLevel({"Level_1", c.script, c.outcome, 1}, dir);
        const auto& states = r["states"];
        ASSERT_EQ(states.size(), 3u) << states.dump();
        EXPECT_EQ(states[1]["state"], c.outcome);
        EXPECT_EQ(states[2]["state"], "PostgameState") << "the button, not the release of the steering press";
        const auto& loads = r["scene_loads"];
        ASSERT_EQ(loads.size(), 2u) << loads.dump();
        EXPECT_EQ(loads[1]["scene"], c.nextScene);
        EXPECT_GT(loads[1]["time"].get<double>(), states[1]["time"].get<double>() + 1.0)
            << "after the window opened, a second after the end of the run";
        const auto& saves = r["stores"]["saves"];
        EXPECT_EQ(saves.contains("CompletedLevel_1"), c.completed) << saves.dump();
        EXPECT_EQ(saves.value("Zemra::DataContainer<int>", 0), 1) << "the level-start counter grows by one";
        EXPECT_EQ(r["stores"]["preferences"].value("RecentLevel", 0), c.recentLevel);
        for (const auto& e : r["log"])
            EXPECT_NE(e["level"], "error") << e["message"];
        fs::remove_all(dir);
    }
}
