// The window module: runs without a window load no windowing, GL or audio library, and a window run
// whose module is missing or broken says which file it could not open and why.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Ran {
    int status;
    std::string output; ///< stdout and stderr
};

Ran run(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[4096];
    for (std::size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

/// Libraries that only a window needs (and the module that brings them).
const char* const kWindowLibraries[] = {
    "libSDL2",   "libGL.",   "libGLEW", "libOpenGL",  "libGLX",
    "libasound", "libpulse", "libX11",  "libwayland", "libstickrun_window"};

fs::path scratchFolder(const std::string& name) {
    fs::path folder =
        fs::temp_directory_path() / ("stickrun-module-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(WindowModule, RunsWithoutAWindowOpenNoWindowGlOrAudioLibrary) {
    const fs::path data = scratchFolder("data");
    // clang-format off
    const struct { const char* what; std::string options; } runs[] = {
        {"a headless run",          "--headless --scene Level_1 --seconds 0.1 --data-dir '" + data.string() + "'"},
        {"a headless autoplay run", "--headless --autoplay --scene Level_2 --seconds 0.5 --data-dir '" + data.string() + "'"},
        {"the validation",          "--validate"},
        {"the help",                "--help"},
    };
    // clang-format on
    for (const auto& r : runs) {
        // The loader names every library it opens, at start and by dlopen alike.
        const Ran ran = run(std::string("LD_DEBUG=libs '") + STICKRUN_BINARY + "' " + r.options);
        EXPECT_EQ(ran.status, 0) << r.what << "\n" << ran.output;
        ASSERT_NE(ran.output.find("libstdc++"), std::string::npos) << r.what << ": no loader log\n"
                                                                   << ran.output;
        for (const char* library : kWindowLibraries)
            EXPECT_EQ(ran.output.find(library), std::string::npos) << r.what << " opened " << library;
    }
    fs::remove_all(data);
}

TEST(WindowModule, TheExecutableLinksNoWindowGlOrAudioLibrary) {
    const Ran ldd = run(std::string("ldd '") + STICKRUN_BINARY + "'");
    ASSERT_EQ(ldd.status, 0) << ldd.output;
    ASSERT_NE(ldd.output.find("libstdc++"), std::string::npos) << ldd.output;
    for (const char* library : kWindowLibraries)
        EXPECT_EQ(ldd.output.find(library), std::string::npos) << "the executable needs " << library;
}

TEST(WindowModule, AWindowRunWithoutItsModuleSaysWhichFileAndWhy) {
    // The executable alone in a folder: it looks for the module beside itself, nowhere else.
    const fs::path folder = scratchFolder("alone");
    const fs::path binary = folder / "stickrun";
    std::error_code linked;
    fs::create_hard_link(STICKRUN_BINARY, binary, linked);
    if (linked) fs::copy_file(STICKRUN_BINARY, binary);
    const fs::path module = folder / "libstickrun_window.so";
    // clang-format off
    const struct { const char* what; const char* contents; const char* reason; } cases[] = {
        {"no module",       nullptr,                                        "cannot open shared object file"},
        {"not a library",   "this text stands where the module should be, longer than a library's header\n",
                            "invalid ELF header"},
    };
    // clang-format on
    for (const auto& c : cases) {
        fs::remove(module);
        if (c.contents) std::ofstream(module) << c.contents;
        const Ran ran = run("'" + binary.string() + "' --scene Level_1 --seconds 0.1 --data-dir '" +
                            (folder / "data").string() + "'");
        EXPECT_EQ(ran.status, 1) << c.what << "\n" << ran.output;
        const std::string expected = "stickrun: cannot open the window module " + module.string() + ": ";
        EXPECT_NE(ran.output.find(expected), std::string::npos) << c.what << "\n" << ran.output;
        EXPECT_NE(ran.output.find(c.reason), std::string::npos) << c.what << "\n" << ran.output;
    }
    fs::remove_all(folder);
}

} // namespace
