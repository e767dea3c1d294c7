// The shipped levels played headless with the committed input scripts: the winning script wins and
// saves the level's completion, with passengers boarding and paying on the way and the finish zone's
// multiplier on the reward; the one that steers into a melting zone loses (its riders thrown as their
// pieces break off), the one that skips the pieces before a roof rail crashes there, and a player who
// presses and holds still loses every level. An obstacle throws riders with slow motion.

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct RunCase {
    const char* scene;
    const char* script;
    const char* outcome; ///< the state pushed at the end of the run
    int level;
    double notBefore = 0; ///< the end comes this late at the earliest (a loss later than holding still's)
};

nlohmann::json runLevel(const RunCase& c, const fs::path& dir, const std::string& assets = "") {
    fs::create_directories(dir);
    fs::path report = dir / "report.json";
    std::string cmd = std::string("'") + STICKRUN_BINARY + "' --headless --scene " + c.scene +
                      " --seconds 45 --input '" + STICKRUN_TESTS_DIR + "/levels/" + c.script +
                      "' --report '" + report.string() + "' --data-dir '" + (dir / "data").string() +
                      "' --seed 7" + (assets.empty() ? "" : " --assets '" + assets + "'") + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    return nlohmann::json::parse(in);
}

/// The times at which the report's sounds played this clip.
std::vector<double> timesOf(const nlohmann::json& report, const std::string& clip) {
    std::vector<double> times;
    for (const auto& s : report["sounds"])
        if (s["clip"] == clip) times.push_back(s["time"].get<double>());
    return times;
}

/// The level's completion reward as its scene gives it to LevelReward.
int completionReward(int level) {
    std::ifstream in(std::string(STICKRUN_ASSETS_DIR) + "/scenes/Level_" + std::to_string(level) + ".json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& o : scene["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == "LevelReward") return c["fields"]["_completionReward"].get<int>();
    ADD_FAILURE() << "no LevelReward in Level_" << level;
    return 0;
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
            // Passengers board (each sounds) and each one seated sends a money icon worth 2 to 4; the
            // blocks after the finish line, x1, x2, ... in road order, each sound once when the stick
            // reaches them, so the last multiplier is their count; the win adds the completion reward
            // times it. Everything lands in the stored money.
            const std::size_t boards = timesOf(r, "sounds/passenger_board").size();
            const std::size_t blocks = timesOf(r, "sounds/multiplier").size();
            const double coins = static_cast<double>(timesOf(r, "sounds/coin").size());
            EXPECT_GE(boards, 3u) << "passengers board on the way";
            EXPECT_GE(blocks, 2u) << "the stick reaches the finish zone's blocks";
            EXPECT_LE(blocks, 10u);
            const double reward =
                completionReward(c.level) * static_cast<double>(std::max<std::size_t>(blocks, 1));
            const double money = r["money"].get<double>();
            EXPECT_EQ(saves.value("Zemra::DataContainer<float>", -1.0), money) << "stored";
            const double icons = money - coins - reward;
            EXPECT_GE(icons, 2.0 * static_cast<double>(boards)) << "money " << money << ", reward " << reward;
            EXPECT_LE(icons, 4.0 * static_cast<double>(boards)) << "money " << money << ", reward " << reward;
            EXPECT_LT(timesOf(r, "sounds/multiplier").back(), end) << "the blocks come before the win";
        }
        if (std::string(c.script) == "Level_1_lose.json") {
            // Its riders sit on the pieces that melt away: each is thrown when its piece breaks off.
            const auto thrown = timesOf(r, "sounds/passenger_thrown");
            const auto breaks = timesOf(r, "sounds/piece_break");
            ASSERT_EQ(thrown.size(), timesOf(r, "sounds/passenger_board").size()) << r["sounds"].dump();
            ASSERT_FALSE(thrown.empty());
            for (double t : thrown) {
                bool withBreak = false;
                for (double b : breaks)
                    withBreak |= std::abs(t - b) < 0.02; // the same frame or the next one
                EXPECT_TRUE(withBreak) << "a rider thrown at " << t << " without a piece breaking off";
            }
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

TEST(LevelRun, AnObstacleThrowsTheRidersWithSlowMotion) {
    // Level_1's barrier before the finish throws every rider still on the stick. The same run with a
    // crash time scale of 1 (no slow motion) throws the first rider at the same moment, but with the
    // shipped 0.3 for 0.6 s of real time the riders behind it reach the barrier later and the whole
    // rest of the run comes later, at least by the game time that one slow motion takes away.
    const fs::path dir = fs::temp_directory_path() / ("stickrun-obstacle-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(STICKRUN_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    const fs::path settings = dir / "assets" / "resources" / "GameplaySettings.json";
    nlohmann::json j;
    {
        std::ifstream in(settings);
        j = nlohmann::json::parse(in);
    }
    auto& obstacles = j["fields"]["obstacles"];
    const double scale = obstacles["crashTimeScale"].get<double>();
    const double duration = obstacles["crashTimeDuration"].get<double>();
    ASSERT_LT(scale, 1.0);
    obstacles["crashTimeScale"] = 1.0;
    std::ofstream(settings) << j.dump();

    const RunCase run{"Level_1", "Level_1_win.json", "WinState", 1};
    const nlohmann::json slowed = runLevel(run, dir / "slowed");
    const nlohmann::json plain = runLevel(run, dir / "plain", (dir / "assets").string());
    const auto slowThrows = timesOf(slowed, "sounds/passenger_thrown");
    const auto plainThrows = timesOf(plain, "sounds/passenger_thrown");
    ASSERT_GE(slowThrows.size(), 2u) << slowed["sounds"].dump();
    ASSERT_EQ(slowThrows.size(), plainThrows.size());
    EXPECT_EQ(slowThrows.front(), plainThrows.front()) << "the same run up to the first throw";
    EXPECT_GT(slowThrows[1] - slowThrows[0], 2 * (plainThrows[1] - plainThrows[0]))
        << "the next rider comes more slowly";
    ASSERT_EQ(slowed["states"].size(), 2u);
    ASSERT_EQ(plain["states"].size(), 2u);
    const double late = slowed["states"][1]["time"].get<double>() - plain["states"][1]["time"].get<double>();
    EXPECT_GE(late, (1 - scale) * duration - 1.0 / 60) << "the win comes later by the slow motion";
    EXPECT_EQ(slowed["states"][1]["state"], "WinState");
    for (const auto& e : slowed["log"])
        EXPECT_NE(e["level"], "error") << e["message"];
    fs::remove_all(dir);
}
