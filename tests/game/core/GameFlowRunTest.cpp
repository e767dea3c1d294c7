// The real executable: the menu opens the recent level and R reloads it, as the headless report shows;
// and the asset check fails on a faulty build list or level scene.

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// exitCode stays -1 when the pipe could not be opened, and is also -1 when the program ended by a
// signal and so has no exit code.
struct Result {
    int exitCode = -1;
    std::string output;
};

// Runs the program through the shell and waits for it to end. popen captures standard output
// alone, so 2>&1 folds the error stream into the same text. The arguments are pasted in as they
// are, which leaves the quoting of paths to the caller.
Result RunStickrun(const std::string& arguments) {
    Result result;
    const std::string command = std::string("'") + STICKRUN_BINARY + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    // fgets hands over at most 4095 characters at a time, so a longer line arrives in pieces that
    // are joined here. Reading to the end before pclose lets the program write all its output
    // without being cut off.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        result.output += buffer.data();
    const int status = pclose(pipe);
    // pclose gives a wait status and not the exit code itself, so the code has to be unpacked
    // before it can be compared with 0 or 1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class GameFlowRunTest : public ::testing::Test {
  protected:
    GameFlowRunTest() {
        // The test name in the path keeps the tests of this class out of each other's folders.
        // Clearing the folder first drops what an interrupted run may have left, such as old saves
        // that would shift the counts.
        dir =
            fs::temp_directory_path() /
            ("stickrun-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    ~GameFlowRunTest() override { fs::remove_all(dir); }

    /// Play headless with R pressed at 2 s. @return the report
    Json PlayPressingR(const fs::path& assets = STICKRUN_ASSETS_DIR) {
        // The stream is a temporary that closes at the end of the statement, so the file is fully
        // written before the program starts.
        std::ofstream(dir / "input.json")
            << R"({"events": [{"time": 2.0, "key": "R", "action": "down"}, {"time": 2.1, "key": "R", "action": "up"}]})";
        const Result run =
            RunStickrun("--headless --seconds 3 --assets '" + assets.string() + "' --input '" +
                        (dir / "input.json").string() + "' --report '" + (dir / "report.json").string() +
                        "' --data-dir '" + (dir / "data").string() + "'");
        // EXPECT and not ASSERT, because a method that returns a value cannot use the fatal form.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(dir / "report.json");
        // With exceptions turned off, an absent or broken report becomes a discarded value, which
        // the caller can test with is_discarded().
        return Json::parse(in, nullptr, false);
    }

    fs::path dir;
};

// Lists the loaded scenes in report order. The const operator[] of the JSON library adds no absent
// key, so the report must hold scene_loads.
std::vector<std::string> Scenes(const Json& report) {
    std::vector<std::string> scenes;
    for (const Json& load : report["scene_loads"])
        scenes.push_back(load["scene"]);
    return scenes;
}

std::vector<std::string> Errors(const Json& report) {
    std::vector<std::string> errors;
    for (const Json& entry : report["log"])
        if (entry["level"] == "error") errors.push_back(entry["message"]);
    return errors;
}

} // namespace

TEST_F(GameFlowRunTest, MenuOpensTheRecentLevelAndRReloadsIt) {
    const Json first = PlayPressingR();
    ASSERT_FALSE(first.is_discarded());
    EXPECT_EQ(Scenes(first), (std::vector<std::string>{"MainMenu", "Level_1", "Level_1"}));
    const Json& loads = first["scene_loads"];
    EXPECT_LT(loads[1]["time"].get<double>(), 0.1) << "the menu goes on at once";
    // The key goes down at 2.0 s and the fade adds 0.35 s, so a reload between 2.30 s and 2.40 s
    // passes.
    EXPECT_NEAR(loads[2]["time"].get<double>(), 2.0 + 0.35, 0.05)
        << "the reload follows the key and the fade";
    EXPECT_EQ(first["stores"]["preferences"]["RecentLevel"], 1);
    EXPECT_EQ(first["stores"]["saves"]["_seed"], 1);
    // R is a key, so in a real level it also starts the run: the reload then comes during a run and
    // its refused postgame push is logged, while the load goes on.
    EXPECT_EQ(Errors(first), std::vector<std::string>{"PostgameState can't go after RunningState"});

    // The next launch goes on from the saved progress.
    const Json second = PlayPressingR();
    // Both launches use the same data folder, made once in the constructor, so the seed goes from
    // 1 to 2 while the recent level stays 1.
    EXPECT_EQ(second["stores"]["saves"]["_seed"], 2);
    EXPECT_EQ(second["stores"]["preferences"]["RecentLevel"], 1);
}

TEST_F(GameFlowRunTest, AssetCheckPassesTheShippedAssetsAndFailsOnFaultyOnes) {
    const Result shipped = RunStickrun("--validate");
    EXPECT_EQ(shipped.exitCode, 0) << shipped.output;

    const fs::path assets = dir / "assets";
    fs::copy(STICKRUN_ASSETS_DIR, assets, fs::copy_options::recursive);
    // Three faults are planted in the copy: this list skips Level_2, Level_3.json is a copy of
    // Level_2.json and so still carries number 2, and Level_1.json has no Level object.
    std::ofstream(assets / "build.json") << R"({"scenes": ["MainMenu", "Level_1", "Level_3"]})";
    fs::copy_file(assets / "scenes" / "Level_2.json", assets / "scenes" / "Level_3.json",
                  fs::copy_options::overwrite_existing);
    std::ofstream(assets / "scenes" / "Level_1.json") << R"({"objects": [{"name": "Empty"}]})";

    // One run has to report all three faults, so the check must go on after the first. The
    // messages are searched for inside the output, which may hold other lines too.
    const Result faulty = RunStickrun("--validate --assets '" + assets.string() + "'");
    EXPECT_EQ(faulty.exitCode, 1);
    // The index counts from 0 with MainMenu at 0, so scenes[2] is the third entry, where Level_2
    // belongs.
    EXPECT_NE(
        faulty.output.find("build.json: scenes[2]: expected \"Level_2\" (levels are numbered from 1 without "
                           "gaps), found \"Level_3\""),
        std::string::npos)
        << faulty.output;
    EXPECT_NE(
        faulty.output.find("scenes/Level_1.json: expected exactly one Level in a level scene, found none"),
        std::string::npos)
        << faulty.output;
    EXPECT_NE(
        faulty.output.find("scenes/Level_3.json: Level on \"Level\": _levelNumber: expected 3 as in the "
                           "scene name, found 2"),
        std::string::npos)
        << faulty.output;
}
