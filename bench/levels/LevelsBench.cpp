// Plays each level headless with its winning script, in a child process per level, and prints the
// wall time against the game time it simulated and the child's peak memory.
//
//   bench_levels [ASSETS_DIR TESTS_DIR]

#include "app/Headless.h"
#include "app/Options.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

// Both directories fall back to the paths compiled in when their argument is absent; the second
// can only be given together with the first.
int main(int argc, char** argv) {
    std::string assets = argc > 1 ? argv[1] : STICKRUN_ASSETS_DIR;
    std::string tests = argc > 2 ? argv[2] : STICKRUN_TESTS_DIR;
    const double seconds = 35.0;
    std::printf("%-8s %10s %10s %10s %12s\n", "level", "game s", "wall s", "ratio", "peak MiB");
    for (int level = 1; level <= 3; ++level) {
        // The process id and the level keep the data directories of parallel runs and of
        // successive levels apart, and clearing one first means no earlier save data is read.
        auto dir = std::filesystem::temp_directory_path() /
                   ("stickrun-bench-" + std::to_string(::getpid()) + "-" + std::to_string(level));
        std::filesystem::remove_all(dir);
        auto start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            stickrun::Options o;
            o.headless = true;
            o.scene = "Level_" + std::to_string(level);
            o.seconds = seconds;
            o.input = tests + "/levels/Level_" + std::to_string(level) + "_win.json";
            o.assets = assets;
            o.dataDir = dir.string();
            o.seed = 1;
            std::freopen("/dev/null", "w", stderr);
            // _exit skips the stdio flush and exit handlers: the child holds a copy of the
            // parent's unflushed table text, which would otherwise be printed twice.
            _exit(stickrun::runHeadless(o));
        }
        int status = 0;
        rusage usage{};
        // wait4 returns the usage of this one child, so a level's peak memory isn't mixed with
        // another's. ru_maxrss is in KiB on Linux, hence the division by 1024 below.
        wait4(pid, &status, 0, &usage);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("Level_%-2d %10.1f %10.3f %9.0fx %12.1f%s\n", level, seconds, wall, seconds / wall,
                    usage.ru_maxrss / 1024.0,
                    WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "  (run failed)");
        std::filesystem::remove_all(dir);
    }
}
