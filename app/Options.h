#pragma once
// The command line of stickrun.

#include <optional>
#include <string>

namespace stickrun {

struct Options {
    bool headless = false;
    bool validate = false;
    std::optional<std::string> scene;  ///< the scene to open (default: the first of the build list)
    double seconds = 10;               ///< headless: how long to run
    bool secondsGiven = false;         ///< --seconds was given (a window run then ends after it)
    std::optional<std::string> record; ///< window: write the session's input as an input script
    bool hotReload = false;            ///< window: reload the scene when its files are saved
    bool autoplay = false;             ///< the autopilot plays the level (window or headless)
    std::optional<std::string> input;  ///< headless: input script
    std::optional<std::string> report; ///< headless: where to write the report
    std::optional<std::string> assets; ///< the assets folder
    std::optional<std::string> dataDir;
    std::optional<unsigned> seed;
    std::optional<std::string> screenshot; ///< save a PNG of the frame at `at` seconds and exit
    double at = 0;
    int width = 540, height = 960;
    std::optional<std::string> frameTimes; ///< window: write frame-time percentiles to this file
    int msaa = -1;                         ///< window: samples per pixel, -1 for the driver's choice
};

/// Parse the command line. @return the options, or nothing after printing help or an error
/// (exitCode tells which: 0 for --help, 2 for a bad option).
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode);

} // namespace stickrun
