// The autopilot plays every level of the build list headless and wins it, within the length a level
// has; a headless autoplay (of the first level, when no scene is named) recorded with --record replays
// from its script to the same report; and the options that do not go with it are refused.

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> LevelsOfTheBuildList() {
    std::ifstream in(std::string(STICKRUN_ASSETS_DIR) + "/build.json");
    const nlohmann::json list = nlohmann::json::parse(in);
    std::vector<std::string> levels;
    for (const auto& name : list["scenes"])
        if (name.get<std::string>().rfind("Level_", 0) == 0) levels.push_back(name.get<std::string>());
    return levels;
}

fs::path FreshDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("stickrun-autoplay-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

int RunStickrun(const std::string& args) {
    const std::string cmd = "'" STICKRUN_BINARY "' " + args + " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

nlohmann::json Read(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

class AutoplayWins : public ::testing::TestWithParam<std::string> {};

TEST_P(AutoplayWins, TheLevel) {
    const std::string level = GetParam();
    const fs::path dir = FreshDir(level);
    // Every level ends within 60 s; a second more shows nothing comes after the outcome.
    ASSERT_EQ(RunStickrun("--headless --autoplay --scene " + level + " --seconds 61 --seed 7 --data-dir '" +
                          (dir / "data").string() + "' --report '" + (dir / "r.json").string() + "'"),
              0);
    const nlohmann::json r = Read(dir / "r.json");
    ASSERT_EQ(r["outcome"], "win") << r["states"].dump();
    const double end = r["outcome_time"].get<double>();
    EXPECT_GE(end, 20.0);
    EXPECT_LE(end, 60.0);
    EXPECT_GE(r["multiplier"].get<double>(), 1.0);
    EXPECT_GT(r["money_won"].get<double>(), 0.0) << "coins on the way and the reward";
    const std::string number = level.substr(6);
    EXPECT_EQ(r["stores"]["saves"].value("CompletedLevel_" + number, 0), 1) << r["stores"].dump();
    ASSERT_EQ(r["states"].size(), 2u) << r["states"].dump();
    EXPECT_EQ(r["states"][0]["state"], "RunningState");
    for (const auto& e : r["log"])
        EXPECT_NE(e["level"], "error") << e["message"];
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BuildList, AutoplayWins, ::testing::ValuesIn(LevelsOfTheBuildList()),
                         [](const auto& info) { return info.param; });

TEST(Autoplay, ARecordedRunReplaysToTheSameReport) {
    const fs::path dir = FreshDir("replay");
    // Without --scene the autopilot opens the first level; the replay names it.
    const std::string common = " --seconds 40 --seed 7 ";
    ASSERT_EQ(RunStickrun("--headless --autoplay" + common + "--record '" + (dir / "rec.json").string() +
                          "' --report '" + (dir / "auto.json").string() + "' --data-dir '" +
                          (dir / "a").string() + "'"),
              0);
    ASSERT_EQ(RunStickrun("--headless --scene Level_1" + common + "--input '" + (dir / "rec.json").string() +
                          "' --report '" + (dir / "replay.json").string() + "' --data-dir '" +
                          (dir / "b").string() + "'"),
              0);
    const nlohmann::json recorded = Read(dir / "rec.json"), a = Read(dir / "auto.json"),
                         b = Read(dir / "replay.json");
    EXPECT_GT(recorded["events"].size(), 20u) << "the press and the drags are in the script";
    EXPECT_EQ(a["scene_loads"][0]["scene"], "Level_1");
    EXPECT_EQ(a["outcome"], "win");
    EXPECT_EQ(a, b) << "autoplay " << a.dump() << "\nreplay " << b.dump();
    fs::remove_all(dir);
}

TEST(Autoplay, OptionsThatDoNotGoWithItAreRefused) {
    const fs::path dir = FreshDir("options");
    const std::string script = "'" STICKRUN_TESTS_DIR "/levels/hold_still.json'";
    // clang-format off
    const std::vector<std::string> refused = {
        "--headless --autoplay --input " + script,                         // a script or the autopilot
        "--headless --scene Level_1 --record '" + (dir / "x.json").string() + "'", // headless records autoplay only
    };
    // clang-format on
    for (const std::string& args : refused)
        EXPECT_EQ(RunStickrun(args), 2) << args;
    fs::remove_all(dir);
}

} // namespace
