// The pause overlay: Escape stops a run where it is and Escape again goes on from there; the settings of
// its panel stay across launches; a window that loses the focus to another window pauses.

#include "tests/support/WindowRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name)
        : path(fs::temp_directory_path() / ("stickrun-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

json key(double time, const char* action) {
    return {{"time", time}, {"key", "Escape"}, {"action", action}};
}

json click(double time, double x, double y) {
    return json::array({{{"time", time}, {"pointer", "down"}, {"x", x}, {"y", y}},
                        {{"time", time + 0.05}, {"pointer", "up"}}});
}

/// Runs stickrun headless on Level_1 with this script and data folder. @return the report
json runHeadless(const TempDir& dir, const json& script, const std::string& name, double seconds,
                 const std::string& data) {
    const fs::path in = dir.path / (name + "-input.json"), out = dir.path / (name + "-report.json");
    std::ofstream(in) << script.dump(1);
    const std::string cmd = "'" STICKRUN_BINARY "' --headless --scene Level_1 --seed 3 --seconds " +
                            std::to_string(seconds) + " --input '" + in.string() + "' --report '" +
                            out.string() + "' --data-dir '" + (dir.path / data).string() +
                            "' >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    return json::parse(std::ifstream(out));
}

json preference(const json& report, const char* name) {
    const json& p = report["stores"]["preferences"];
    return p.contains(name) ? p[name] : json();
}

} // namespace

// The winning script of Level_1 with a second's pause at 2 s (every later event a second later) wins the
// same way: the same money and stores, each state a second later, and Pause then Running in between.
TEST(Pause, TheRunStandsStillWhilePausedAndGoesOnFromWhereItStopped) {
    TempDir dir("pause");
    const json win = json::parse(std::ifstream(STICKRUN_TESTS_DIR "/levels/Level_1_win.json"));
    json paused = win;
    for (json& e : paused["events"])
        if (e["time"].get<double>() >= 2.0) e["time"] = e["time"].get<double>() + 1.0;
    for (const json& e : {key(2.0, "down"), key(2.02, "up"), key(3.0, "down"), key(3.02, "up")})
        paused["events"].push_back(e);
    const json a = runHeadless(dir, win, "plain", 40, "a"), b = runHeadless(dir, paused, "paused", 41, "b");
    ASSERT_EQ(a["outcome"], "win") << a.dump();
    EXPECT_EQ(b["outcome"], a["outcome"]);
    EXPECT_EQ(b["money"], a["money"]);
    EXPECT_EQ(b["stores"], a["stores"]);
    const json& as = a["states"];
    const json& bs = b["states"];
    ASSERT_EQ(bs.size(), as.size() + 2) << bs.dump();
    EXPECT_EQ(bs[1]["state"], "PauseState");
    EXPECT_NEAR(bs[1]["time"].get<double>(), 2.0, 1.5 / 60);
    EXPECT_EQ(bs[2]["state"], "RunningState");
    EXPECT_NEAR(bs[2]["time"].get<double>(), 3.0, 1.5 / 60);
    EXPECT_EQ(bs[0], as[0]);
    for (std::size_t i = 1; i < as.size(); ++i) {
        EXPECT_EQ(bs[i + 2]["state"], as[i]["state"]);
        EXPECT_NEAR(bs[i + 2]["time"].get<double>(), as[i]["time"].get<double>() + 1.0, 1.5 / 60)
            << as[i]["state"];
    }
}

// Launch 1 turns the sound off and reduced motion on from the pause panel; launch 2, on the same data
// folder, turns the sound on again: each switch starts from what the last launch stored.
TEST(Pause, TheSettingsPanelKeepsItsSwitchesAcrossLaunches) {
    TempDir dir("settings");
    // The panel's buttons, in screen pixels from the bottom-left: sound 45 px, motion 140 px below the
    // middle.
    auto script = [](bool motion) {
        json events = json::array({key(0.3, "down"), key(0.32, "up")});
        for (const json& e : click(0.6, 270, 480 - 45))
            events.push_back(e);
        if (motion)
            for (const json& e : click(1.0, 270, 480 - 140))
                events.push_back(e);
        return json{{"events", events}};
    };
    const json first = runHeadless(dir, script(true), "first", 2, "data");
    EXPECT_EQ(preference(first, "AudioMuted"), 1) << first["stores"].dump();
    EXPECT_EQ(preference(first, "ReducedMotion"), 1) << first["stores"].dump();
    const json second = runHeadless(dir, script(false), "second", 2, "data");
    EXPECT_EQ(preference(second, "AudioMuted"), 0) << second["stores"].dump();
    EXPECT_EQ(preference(second, "ReducedMotion"), 1) << "kept from the first launch";
}

// In a real window, another window taking the focus pauses the run: the report ends in PauseState. The
// recording of that session holds the lost focus, so its headless replay pauses in the same frame.
TEST(Pause, AWindowThatLosesTheFocusPauses) {
    std::string why;
    const auto prefix = testsupport::windowCommandPrefix(why);
    if (!prefix) GTEST_SKIP() << why;
    TempDir dir("focus");
    const fs::path report = dir.path / "report.json";
    // The run starts at 0.5 s of the script; the other window takes the focus once the game has run a
    // while (the window steps exact 1/60 s frames, as slowly as the software renderer draws them), and
    // when it has given the focus back the game is closed as a player closes it (SIGTERM, which the
    // window takes as its close button: the run ends and writes its report). Two minutes of play at
    // most, should the closing never come.
    const std::string game = "'" STICKRUN_BINARY
                             "' --scene Level_1 --seed 3 --seconds 120 --input '" STICKRUN_TESTS_DIR
                             "/levels/Level_1_win.json' --record '" +
                             (dir.path / "rec.json").string() + "' --report '" + report.string() +
                             "' --data-dir '" + (dir.path / "data").string() + "'";
    // The level writes its preferences when it starts; from then the run is a few seconds away, however
    // long a busy machine takes to open the window; eight seconds cover the 30 frames before the run
    // starts even at a few frames a second.
    const std::string started = (dir.path / "data/preferences.db").string();
    const std::string cmd =
        *prefix + "sh -c \"" + game + " & p=\\$!; i=0; while [ ! -e '" + started +
        "' ] && [ \\$i -lt 600 ]; do sleep 0.1; i=\\$((i+1)); done; sleep 8; '" FOCUS_THIEF
        "' 1500; kill -TERM \\$p; wait \\$p\"";
    std::string output;
    const int rc = testsupport::runWindowCommand(cmd, output);
    ASSERT_EQ(rc, 0) << cmd << "\n" << testsupport::describeStatus(rc) << "\n" << output;
    const json r = json::parse(std::ifstream(report));
    ASSERT_GE(r["states"].size(), 2u) << r.dump();
    EXPECT_EQ(r["states"][0]["state"], "RunningState");
    EXPECT_EQ(r["states"].back()["state"], "PauseState") << r["states"].dump();
    EXPECT_EQ(r["outcome"], "none") << "paused, the run never reached the finish";

    // The replay plays as many frames as the window did (the game stood paused from the lost focus on).
    const json replay = runHeadless(dir, json::parse(std::ifstream(dir.path / "rec.json")), "replay",
                                    r["frames"].get<double>() / 60.0, "b");
    for (const char* key : {"outcome", "states", "stores", "money"})
        EXPECT_EQ(r[key], replay[key])
            << key << ": window " << r[key].dump() << "\nreplay " << replay[key].dump();
}
