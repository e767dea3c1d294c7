// The headless report of runs that cannot start: status 1, and a report with its frame count,
// length, outcome and the error in its log.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Every case must exit by itself with 1 and still leave a report that parses, with nothing played
// and the reason in its log.
TEST(HeadlessReport, ARunThatCannotStartStillReportsWhatHappened) {
    const fs::path dir = fs::temp_directory_path() / ("stickrun-report-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "badassets");
    // Valid JSON of the wrong shape: "scenes" is a string where a list belongs, so the error is
    // about what was expected and not about syntax.
    std::ofstream(dir / "badassets" / "build.json") << R"({"scenes": "Level_1"})";
    struct Case {
        const char* name;
        std::string arguments;
        const char* logged; ///< part of the error in the report's log
    };
    const Case cases[] = {
        {"a scene outside the build list", "--scene Nowhere",
         "The scene \"Nowhere\" is not in the build list (assets/build.json); nothing was loaded"},
        {"a bad build list", "--assets '" + (dir / "badassets").string() + "'", "build.json: expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path report = dir / "report.json";
        // Both cases use the same path; without this, a report left by the first would pass for
        // one written by the second.
        fs::remove(report);
        const std::string cmd = std::string("'") + STICKRUN_BINARY + "' --headless " + c.arguments +
                                " --seconds 1 --report '" + report.string() + "' --data-dir '" +
                                (dir / "data").string() + "' 2>/dev/null";
        // The result is an encoded wait status, so the exit code is taken out of it below.
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        ASSERT_TRUE(fs::exists(report));
        std::ifstream in(report);
        const nlohmann::json r = nlohmann::json::parse(in);
        EXPECT_EQ(r["frames"], 0);
        EXPECT_EQ(r["seconds"], 0.0);
        EXPECT_EQ(r["outcome"], "none");
        // One matching error is enough; other entries in the log do not matter here.
        bool found = false;
        for (const auto& e : r["log"])
            found |=
                e["level"] == "error" && e["message"].get<std::string>().find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << r["log"].dump();
    }
    fs::remove_all(dir);
}

// Misspells one key in a copy of the shipped assets, plays a second of Level_1 and counts the
// errors in the report.
TEST(HeadlessReport, OneTypoInASettingsAssetGivesItsErrorAndNoFollowOnOnes) {
    // A misspelt key in the gameplay settings: the asset's own error, and the movement says once that it
    // cannot steer; no validator repeats the consequences (such as finding no road on the ground layer).
    const fs::path dir = fs::temp_directory_path() / ("stickrun-typo-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A full copy, so the edit below never touches the shipped assets.
    fs::copy(STICKRUN_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    const fs::path settings = dir / "assets" / "resources" / "GameplaySettings.json";
    std::string text;
    {
        std::ifstream in(settings);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The quotes are part of the search, so a longer key that contains this name does not match.
    const std::string key = "\"meltRecoverySpeedFactor\"";
    // Stops the test if the settings no longer have this key; the replacement would otherwise
    // throw on a position that was not found.
    ASSERT_NE(text.find(key), std::string::npos);
    // One letter is dropped and the quotes stay, so the file is still valid JSON and only the
    // field name is wrong.
    text.replace(text.find(key), key.size(), "\"meltRecoverySpeedFactr\"");
    // The stream is a temporary and closes here, so the run below reads the whole file.
    std::ofstream(settings) << text;
    const fs::path report = dir / "report.json";
    const std::string cmd = std::string("'") + STICKRUN_BINARY + "' --headless --scene Level_1 --assets '" +
                            (dir / "assets").string() + "' --seconds 1 --report '" + report.string() +
                            "' --data-dir '" + (dir / "data").string() + "' 2>/dev/null";
    // Unlike a bad build list, a bad settings asset does not stop the run, which exits with 0.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in);
    std::vector<std::string> errors;
    for (const auto& e : r["log"])
        if (e["level"] == "error") errors.push_back(e["message"]);
    // Checked before the entries are indexed. The exact count is what rules out follow-on errors,
    // and the order matters too: the asset's error comes before the movement's.
    ASSERT_EQ(errors.size(), 2u) << r["log"].dump(2);
    EXPECT_NE(errors[0].find("unknown field \"meltRecoverySpeedFactr\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("PlayerMovement on \"Player\": the gameplay settings did not load"),
              std::string::npos)
        << errors[1];
    fs::remove_all(dir);
}
