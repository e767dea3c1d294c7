// The executable on bad files, as an attacker or a careless designer writes them: every run ends by
// its exit status with a message naming the file, the place and what was expected, never by a
// signal; the report stays valid JSON and nothing outside the assets folder is read.

#include "engine/store/SaveStore.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The smallest scene used here, one object with a camera; SetUp stores it as Good, so a run can
// show that a bad neighbour does not spoil it.
const char* kGoodScene = R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]}]})";

// The status is as pclose gives it, still encoded: take it apart with WIFEXITED and WEXITSTATUS
// before comparing it with an exit code.
struct RunResult {
    int status = 0;
    std::string output;
};

// Runs the executable through the shell with stderr joined to stdout, so that messages written to
// either are found in one string.
RunResult run(const std::string& args) {
    RunResult r;
    const std::string cmd = "'" STICKRUN_BINARY "' " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 4096> buffer;
    // Reads until the pipe ends, and only then closes it: a program with more output than the pipe
    // holds would otherwise be cut off before it finished. The length is passed to append because
    // the output may hold zero bytes.
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        r.output.append(buffer.data(), n);
    r.status = pclose(pipe);
    return r;
}

// Gives each test its own assets folder with a build list of Bad and Good. Only Good is written
// here; a test that needs Bad writes it.
struct BadFilesTest : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("stickrun-bad-files-" + std::to_string(::getpid()));
    fs::path assets = dir / "assets";
    void SetUp() override {
        // Clearing first also makes SetUp usable in the middle of a test, as the table of cases
        // below does.
        fs::remove_all(dir);
        for (const char* sub : {"scenes", "templates", "resources", "meshes"})
            fs::create_directories(assets / sub);
        write("build.json", R"({"scenes": ["Bad", "Good"]})");
        write("scenes/Good.json", kGoodScene);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Names are relative to the assets folder, so "../in.json" lands beside it. Binary mode keeps
    // the bytes as given, and the temporary stream closes at the end of the statement, so the file
    // is complete before a run starts.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(assets / name, std::ios::binary) << text;
    }
    // Ends in a space so that a case's own arguments can be appended directly. The data folder
    // lies inside the test's folder and goes with it.
    std::string common() const {
        return "--assets '" + assets.string() + "' --data-dir '" + (dir / "data").string() + "' --seed 1 ";
    }
};

} // namespace

// Each case writes its files over a fresh set of assets, runs the executable once and compares the
// exit code and the message. The columns count from 1 and point at the start of the offending
// value: in the first scene, 43 characters stand before 1e400, hence column 44.
TEST_F(BadFilesTest, EveryReaderRefusesWithFilePlaceAndExpectationAndExitsByStatus) {
    struct Case {
        const char* what;
        // Written after SetUp, so an entry named build.json replaces the default list.
        std::vector<std::pair<std::string, std::string>> files; ///< assets to write
        std::string args;                                       ///< after the common options
        // In the table, 1 goes with assets that are refused, 2 with a bad option or input script,
        // and 0 with a run that logs the problem and goes on.
        int exitCode;
        std::vector<std::string> expected; ///< fragments of the output
    };
    // The brackets balance, so depth is the only thing wrong with this text. In the input script
    // the first bracket is at column 12, inside one object; the 200th, at column 211, opens level
    // 201 and is the one reported.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    // A single path part of 300 bytes, above the limit of 255 that the message names.
    const std::string longPart(300, 'L');
    // clang-format off
    const Case cases[] = {
        {"a number too large for a double in a scene; validation goes on",
         {{"scenes/Bad.json", R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})"}}, "--validate", 1,
         {"scenes/Bad.json: line 1, column 44: the number 1e400 is beyond the range", "ok: scenes/Good"}},
        {"a float beyond the float range",
         {{"scenes/Bad.json", R"({"objects": [{"components": [{"type": "Camera", "fields": {"fieldOfView": 1e39}}]}]})"}}, "--validate", 1,
         {"scenes/Bad.json: objects[0].components[0].fields.fieldOfView: expected a number within the range of a float"}},
        {"a scene too large for a double, headless",
         {{"scenes/Bad.json", R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})"}}, "--headless --scene Bad --seconds 1", 1,
         {"scenes/Bad.json: line 1, column 44", "the scene could not be opened"}},
        {"an override nested a million levels deep",
         {{"templates/T.json", R"({"root": {"name": "T"}})"},
          {"scenes/Bad.json", R"({"objects": [{"template": "templates/T", "overrides": [)" + deep + "]}]}"}}, "--validate", 1,
         {"scenes/Bad.json: line 1, column", "nest deeper than 200 levels"}},
        {"a template that holds two instances of itself",
         {{"templates/Loop.json", R"({"root": {"children": [{"template": "templates/Loop"}, {"template": "templates/Loop"}]}})"},
          {"scenes/Bad.json", R"({"objects": [{"template": "templates/Loop"}]})"}}, "--validate", 1,
         {"the template \"templates/Loop\" includes itself"}},
        {"a refused build-list entry",
         {{"build.json", R"({"scenes": ["Good", "../../etc/passwd"]})"}}, "--validate", 1,
         {"build.json: scenes[1]: expected a scene name without \"/\", found \"../../etc/passwd\""}},
        {"a mesh name with a part longer than 255 bytes",
         {{"scenes/Bad.json", R"({"objects": [{"components": [{"type": "MeshFilter", "fields": {"mesh": "meshes/)" + longPart + R"(.obj"}}]}]})"}}, "--validate", 1,
         {"scenes/Bad.json: objects[0].components[0].fields.mesh: asset name \"meshes/LLL", "has a part longer than 255 bytes"}},
        {"a NUL in an asset name",
         {{"scenes/Bad.json", R"({"objects": [{"components": [{"type": "MeshRenderer", "fields": {"material": "materials/A\u0000B"}}]}]})"}}, "--validate", 1,
         {"asset name \"materials/A\\u0000B\" has a character that names may not hold; names are relative paths"}},
        {"a huge position the physics world refuses: logged against the component, the run goes on",
         {{"scenes/Bad.json", R"({"objects": [{"name": "Far", "position": [3e38, 0, 0], "children": [{"name": "Huge", "position": [3e38, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}]}]})"}},
         "--headless --scene Bad --seconds 1 --report '/dev/stdout'", 0, {"of \\\"Huge\\\": "}},
        {"an input script with a number too large for a double",
         {{"../in.json", R"({"events": [{"time": 1e400, "pointer": "up"}]})"}}, "--headless --scene Good --input in.json", 2,
         {"in.json: not valid JSON: line 1, column 22: the number 1e400 is beyond the range"}},
        {"a run length that is not a number above zero",
         {}, "--headless --scene Good --seconds nan", 2,
         {"--seconds: expected a number of seconds above 0, found \"nan\""}},
        {"a run length of zero seconds",
         {}, "--headless --scene Good --seconds 0", 2,
         {"--seconds: expected a number of seconds above 0, found \"0\""}},
        {"a screenshot time beyond every finite time",
         {}, "--scene Good --screenshot x.png --at inf", 2,
         {"--at: expected a number of seconds, 0 or more, found \"inf\""}},
        {"an input script nested a million levels deep",
         {{"../in.json", R"({"events": )" + deep + "}"}}, "--headless --scene Good --input in.json", 2,
         {"in.json: not valid JSON: line 1, column 211: arrays and objects nest deeper"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case left; a leftover template or build list would add its own
        // errors to this case.
        SetUp();
        for (const auto& [name, text] : c.files)
            write(name, text);
        // The script is written in the test's folder but the executable runs in the current one,
        // so the bare name becomes a full path. The 7 is the length of "in.json".
        std::string args = c.args;
        if (auto at = args.find("in.json"); at != std::string::npos)
            args.replace(at, 7, (dir / "in.json").string());
        RunResult r = run(common() + args);
        // A signal ends the whole test here, since there is no exit code to compare. The output is
        // cut to 2000 characters in case a message quotes a huge input.
        ASSERT_TRUE(WIFEXITED(r.status)) << "ended by a signal: " << r.output.substr(0, 2000);
        EXPECT_EQ(WEXITSTATUS(r.status), c.exitCode) << r.output.substr(0, 2000);
        // Every fragment has to appear, in whatever order the messages come.
        for (const std::string& fragment : c.expected)
            EXPECT_NE(r.output.find(fragment), std::string::npos) << "expected \"" << fragment << "\" in\n"
                                                                  << r.output.substr(0, 2000);
    }
}

TEST_F(BadFilesTest, TheLayersSettingsAreReadThroughTheSameInsideAssetsCheck) {
    // A link out of assets/ for the layers settings is refused like a link for any other asset.
    std::ofstream(dir / "Layers.json") << R"({"layers": ["Default", "Stolen"]})";
    // The scene below uses the layer "Stolen", which only the linked file defines. Two errors are
    // therefore expected: one for the link, and one for the unknown layer, which shows that
    // nothing was taken from the file.
    fs::create_symlink(dir / "Layers.json", assets / "resources/Layers.json");
    write("scenes/Bad.json", R"({"objects": [{"layer": "Stolen"}]})");
    RunResult r = run(common() + "--validate");
    ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
    EXPECT_EQ(WEXITSTATUS(r.status), 1);
    EXPECT_NE(r.output.find("asset name \"resources/Layers\" resolves outside the assets folder"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("objects[0].layer: expected a layer name"), std::string::npos) << r.output;

    // A layers file with a number too large for a double names the file and the place.
    fs::remove(assets / "resources/Layers.json");
    // The link has to be gone by now: writing through it would change the file outside the assets
    // folder and leave the link in place.
    write("resources/Layers.json", R"({"layers": ["Default", "Ground"], "ignore": [[1e400]]})");
    r = run(common() + "--validate");
    ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
    // Column 47 is where 1e400 starts, after the two opening brackets of "ignore".
    EXPECT_NE(r.output.find("resources/Layers.json: line 1, column 47: the number 1e400"), std::string::npos)
        << r.output;
}

TEST_F(BadFilesTest, BytesThatAreNotUtf8ReachTheReportAsReplacementCharacters) {
    // A stored key and an OBJ line with bytes that are not UTF-8: the report is still written whole.
    fs::create_directories(dir / "data");
    {
        // The inner block closes the store before the executable opens the same file.
        engine::SaveStore saves(dir / "data" / "save.db");
        // The byte ff cannot occur anywhere in UTF-8.
        saves.save("bad\xff"
                   "key",
                   3);
        // In UTF-8 the byte e9 opens a sequence of three, which the end of the string cuts short.
        saves.save("text", std::string("caf\xe9"));
    }
    // The bytes ff fe stand where the second vertex should have its third number.
    write("meshes/bad.obj", "v 0 0 0\nv 1 0 \xff\xfe\nf 1 2 1\n");
    write("scenes/Bad.json", R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]},
        {"name": "M", "position": [0, 0, 5], "components": [{"type": "MeshFilter", "fields": {"mesh": "meshes/bad.obj"}}, {"type": "MeshRenderer"}]}]})");
    const fs::path report = dir / "report.json";
    RunResult r = run(common() + "--headless --scene Bad --seconds 0.5 --report '" + report.string() + "'");
    ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
    // The broken mesh does not end the run; it still exits with 0.
    ASSERT_EQ(WEXITSTATUS(r.status), 0) << r.output;
    std::ifstream in(report);
    // The parser throws on text that is not UTF-8, so getting past this line is itself part of the
    // check.
    nlohmann::json j = nlohmann::json::parse(in);
    // The bytes ef bf bd are U+FFFD in UTF-8, one for the single bad byte.
    EXPECT_EQ(j["stores"]["saves"].value("bad\xef\xbf\xbdkey", 0), 3) << j["stores"].dump();
    EXPECT_EQ(j["stores"]["saves"].value("text", ""), "caf\xef\xbf\xbd");
    {
        // Opened after the run has ended, and read by the original key. The default of 0 would
        // show a key that had been lost or rewritten.
        engine::SaveStore saves(dir / "data" / "save.db");
        EXPECT_EQ(saves.load("bad\xff"
                             "key",
                             0),
                  3)
            << "the stored data is kept as it was";
    }
}
