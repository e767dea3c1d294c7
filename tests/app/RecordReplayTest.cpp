// A window session recorded with --record replays headless with the same outcome, states and
// stores: a scripted window run of a level under Xvfb, then the recording played headless.

#include "tests/support/WindowRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(RecordReplay, ARecordedWindowSessionReplaysHeadlessFrameForFrame) {
    std::string why;
    const auto prefix = testsupport::windowCommandPrefix(why);
    if (!prefix) GTEST_SKIP() << why;
    const fs::path dir = fs::temp_directory_path() / ("stickrun-replay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Six seconds of the winning script: the run starts, the stick is steered, the level is saved as
    // the recent one. (A whole level recorded and replayed matches too, but costs minutes of
    // software rendering.)
    const std::string common = " --scene Level_1 --seconds 6 --seed 7 ";
    const std::string window = *prefix + "'" STICKRUN_BINARY "'" + common +
                               "--input '" STICKRUN_TESTS_DIR "/levels/Level_1_win.json' --record '" +
                               (dir / "rec.json").string() + "' --report '" + (dir / "window.json").string() +
                               "' --data-dir '" + (dir / "a").string() + "'";
    std::string output;
    int rc = testsupport::runWindowCommand(window, output);
    ASSERT_EQ(rc, 0) << window << "\n" << testsupport::describeStatus(rc) << "\n" << output;
    const std::string replay = "'" STICKRUN_BINARY "' --headless" + common + "--input '" +
                               (dir / "rec.json").string() + "' --report '" + (dir / "replay.json").string() +
                               "' --data-dir '" + (dir / "b").string() + "' >/dev/null 2>&1";
    rc = std::system(replay.c_str());
    ASSERT_EQ(rc, 0) << replay << "\n" << testsupport::describeStatus(rc);

    auto read = [&](const char* name) { return nlohmann::json::parse(std::ifstream(dir / name)); };
    const nlohmann::json recorded = read("rec.json"), a = read("window.json"), b = read("replay.json");
    EXPECT_GT(recorded["events"].size(), 10u) << "the script's drags are in the recording";
    ASSERT_GE(a["states"].size(), 1u) << a.dump();
    EXPECT_EQ(a["states"][0]["state"], "RunningState");
    for (const char* key : {"outcome", "states", "stores", "frames", "scene_loads", "money"})
        EXPECT_EQ(a[key], b[key]) << key << ": window " << a[key].dump() << "\nreplay " << b[key].dump();
    fs::remove_all(dir);
}
