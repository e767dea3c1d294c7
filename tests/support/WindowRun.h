#pragma once
// Running the executable in a window from a test: under Xvfb when there is no display, with only
// the third-party leaks of the GL driver and the desktop bus suppressed under the sanitizers.

#include <sys/wait.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace testsupport {

/// The exit code of a run whose only fault is a leak found by the sanitizers.
constexpr int kLeakExitCode = 23;

inline bool commandExists(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

/// @return what an exit status of std::system says, for messages
inline std::string describeStatus(int status) {
    if (status == -1) return "the shell could not start";
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

/// The start of a shell command that runs a window program: the environment and, without a display,
/// xvfb-run. @return nothing when no display can start (why is set), which is a reason to skip;
/// a failed run under a display that works is a failure.
inline std::optional<std::string> windowCommandPrefix(std::string& why) {
    // Under the sanitizers the GL driver and the desktop bus library leak at exit; those leaks, and
    // only those, are not the game's (the list is in the suppressions file).
    std::string prefix = "LSAN_OPTIONS=suppressions='" STICKRUN_TESTS_DIR
                         "/support/third-party-leaks.supp':print_suppressions=0:exitcode=" +
                         std::to_string(kLeakExitCode) + " ";
    if (std::getenv("DISPLAY")) return prefix;
    if (!commandExists("xvfb-run")) {
        why = "no display and no xvfb-run: no display server can start";
        return std::nullopt;
    }
    prefix += "xvfb-run -a -s '-screen 0 1280x1024x24' ";
    if (int probe = std::system((prefix + "true >/dev/null 2>&1").c_str()); probe != 0) {
        why = "the virtual display did not start (" + describeStatus(probe) + ")";
        return std::nullopt;
    }
    return prefix;
}

/// Run a window command (made with windowCommandPrefix) with its output in `output`. A run that
/// failed only by leaks counts as passed when no leaked block was allocated by the game's own code:
/// the GL driver unloads itself before the leak report, so its leaks cannot be named in the
/// suppressions file, only told apart from ours. @return the exit status, 0 for such a run
/// @return the file that runWindowCommand writes the command's output to while it runs (one per test
/// process), for a test that waits for a message of the running game
inline std::string windowOutputPath() {
    return "/tmp/stickrun-window-" + std::to_string(::getpid()) + ".log";
}

/// Wait until the running window command's output (windowOutputPath) holds `text` at least `count`
/// times, for at most `seconds` of wall time. @return true when it does
inline bool waitForOutput(const std::string& text, double seconds, int count = 1) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        std::ifstream in(windowOutputPath());
        std::stringstream all;
        all << in.rdbuf();
        const std::string out = all.str();
        int found = 0;
        for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + text.size()))
            ++found;
        if (found >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

/// A shell command that runs `game` (a command line) in the background with its process id in
/// `pidFile` and waits for it, so that the test can end it as a player closing the window does
/// (stopWindowGame).
inline std::string backgroundGame(const std::string& game, const std::string& pidFile) {
    return "sh -c \"" + game + " & echo \\$! > '" + pidFile + "'; wait \\$!\"";
}

/// Close the game started by backgroundGame: SIGTERM, which the window takes as its close button, so
/// the game ends its run (writes its report and recording) and exits with 0. @return false when there
/// was no process id to signal
inline bool stopWindowGame(const std::string& pidFile) {
    std::ifstream in(pidFile);
    long pid = 0;
    if (!(in >> pid) || pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), SIGTERM) == 0;
}

inline int runWindowCommand(const std::string& command, std::string& output) {
    const std::string log = windowOutputPath();
    int status = std::system((command + " >'" + log + "' 2>&1").c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    std::remove(log.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != kLeakExitCode) return status;
    // Every frame of every leak report must lie outside the game's sources and binary.
    const std::string source =
        std::string(STICKRUN_TESTS_DIR).substr(0, std::string(STICKRUN_TESTS_DIR).size() - 5);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" #") != std::string::npos && line.find(" 0x") != std::string::npos &&
            (line.find(source) != std::string::npos || line.find("stickrun") != std::string::npos))
            return status;
    return 0;
}

} // namespace testsupport
