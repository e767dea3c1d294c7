// main() for tests that need a display: without DISPLAY, the binary runs itself again under
// xvfb-run (a virtual X server with Mesa's software GL). Tests skip only when no display can start.
//
// The run under xvfb-run leaves a marker file as soon as it starts; when xvfb-run exits without
// it, the server did not start (for example two runs raced for one display number) and the run
// is tried again, up to three times, before the tests run without a display and skip.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// @return the exit code of the run under xvfb-run, or -1 when no display could be started
int runUnderXvfb(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if ((display && *display) || std::getenv("STICKRUN_XVFB_MARKER")) return -1;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--gtest_list_tests") return -1; // listing needs no display
    if (!onPath("xvfb-run")) return -1;
    char self[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;

    std::string marker = testing::TempDir() + "stickrun-xvfb-" + std::to_string(getpid());
    setenv("STICKRUN_XVFB_MARKER", marker.c_str(), 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"), const_cast<char*>("-screen 0 1280x1024x24"), self};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::remove(marker.c_str());
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            execvp("xvfb-run", args.data());
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) < 0) break;
        bool started = std::ifstream(marker).good();
        std::remove(marker.c_str());
        if (started) return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        sleep(1);
    }
    unsetenv("STICKRUN_XVFB_MARKER");
    return -1;
}

} // namespace

// Mesa's software driver (unloaded before exit, so unnamed in reports) and D-Bus (used by SDL)
// keep allocations that the leak checker of sanitizer builds reports. They are not ours; the
// headless renderer tests check the renderer's own memory.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    if (const char* marker = std::getenv("STICKRUN_XVFB_MARKER")) std::ofstream(marker) << "started\n";
    int code = runUnderXvfb(argc, argv);
    if (code >= 0) return code;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
