// The headless report of runs that cannot start: status 1, and a report with its frame count,
// length, outcome and the error in its log.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(HeadlessReport, ARunThatCannotStartStillReportsWhatHappened) {
    const fs::path dir = fs::temp_directory_path() / ("stickrun-report-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "badassets");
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
        fs::remove(report);
        const std::string cmd = std::string("'") + STICKRUN_BINARY + "' --headless " + c.arguments +
                                " --seconds 1 --report '" + report.string() + "' --data-dir '" +
                                (dir / "data").string() + "' 2>/dev/null";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        ASSERT_TRUE(fs::exists(report));
        std::ifstream in(report);
        const nlohmann::json r = nlohmann::json::parse(in);
        EXPECT_EQ(r["frames"], 0);
        EXPECT_EQ(r["seconds"], 0.0);
        EXPECT_EQ(r["outcome"], "none");
        bool found = false;
        for (const auto& e : r["log"])
            found |=
                e["level"] == "error" && e["message"].get<std::string>().find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << r["log"].dump();
    }
    fs::remove_all(dir);
}
