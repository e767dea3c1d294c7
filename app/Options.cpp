/*
 * Turns the command line into an Options value with CLI11. The options are declared with their own
 * checks, the library parses them, the optional ones that were given are copied over, and
 * combinations the library was not told about are refused last. Success returns the options with
 * exit code 0. Help and version return nothing with the library's exit code, and an error prints
 * one message to stderr and returns nothing with exit code 2.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>

namespace stickrun {

namespace {

/// A validator for a time in seconds: a finite number, above zero or (when `zeroAllowed`) at least
/// zero. Its message says what was expected and what was found, instead of a range up to the
/// largest double.
CLI::Validator secondsCheck(bool zeroAllowed) {
    // The lambda below takes its own copy of this text, because the validator is used after this
    // function has returned.
    const std::string expected =
        zeroAllowed ? "a number of seconds, 0 or more" : "a number of seconds above 0";
    return CLI::Validator(
        [zeroAllowed, expected](std::string& text) -> std::string {
            double value = 0;
            const bool number = CLI::detail::lexical_cast(text, value);
            // An empty result means the text is accepted. The finite test is needed because text
            // can convert to infinity, which is above zero. "0" passes only with `zeroAllowed`,
            // and "-1" never does.
            if (number && std::isfinite(value) && (value > 0 || (zeroAllowed && value == 0))) return {};
            return "expected " + expected + ", found \"" + text + "\"";
        },
        zeroAllowed ? "SECONDS>=0" : "SECONDS>0");
}

} // namespace

std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App app{
        "Stickrun: a portrait 3D runner. Drag to steer; use the stick up after the finish line to win.\n"
        "Without options it opens the window at the main menu.",
        "stickrun"};
    app.set_version_flag("--version", "stickrun 0.1");
    // The options are bound to plain variables first and reach the optionals only when given, so
    // an option left out stays distinct from one with an empty or zero value.
    std::string scene, input, report, assets, dataDir, screenshot, record, frameTimes;
    unsigned seed = 0;
    app.add_flag("--headless", o.headless, "Run without a window in 1/60 s frames for --seconds, then exit");
    app.add_flag("--validate", o.validate,
                 "Check the build list, every scene and every template, print the errors and exit (non-zero "
                 "on errors)");
    auto* sceneOpt =
        app.add_option("--scene", scene, "Scene of the build list to open (default: the first one)");
    auto* secondsOpt =
        app.add_option(
               "--seconds", o.seconds,
               "Seconds to run: headless (default 10); in the window, close after that much game time")
            ->check(secondsCheck(false));
    auto* inputOpt =
        app.add_option(
               "--input", input,
               "JSON input script of timed pointer and key events (headless, screenshot and recorded runs)")
            ->check(CLI::ExistingFile);
    auto* reportOpt =
        app.add_option("--report", report,
                       "Write a JSON report of the run to this file (headless, or a recorded window run)");
    auto* recordOpt =
        app.add_option("--record", record,
                       "Window (or headless with --autoplay): play in exact 1/60 s frames and write "
                       "the session's input to this file as an input script that replays it headless");
    auto* assetsOpt =
        app.add_option("--assets", assets, "Assets folder (default: the one the build was made with)")
            ->check(CLI::ExistingDirectory);
    auto* dataOpt = app.add_option(
        "--data-dir", dataDir,
        "Folder of the saved progress (default: $XDG_DATA_HOME/stickrun or ~/.local/share/stickrun)");
    auto* seedOpt = app.add_option("--seed", seed, "Fix the random generator's seed for this run");
    auto* shotOpt =
        app.add_option("--screenshot", screenshot, "Save a PNG of the frame at --at seconds, then exit");
    app.add_option("--at", o.at, "Time of the screenshot in seconds (default 0)")->check(secondsCheck(true));
    app.add_option("--width", o.width, "Window width in pixels (default 540)")->check(CLI::Range(64, 8192));
    app.add_option("--height", o.height, "Window height in pixels (default 960)")
        ->check(CLI::Range(64, 8192));
    auto* autoplayOpt = app.add_flag(
        "--autoplay", o.autoplay,
        "Let the autopilot play the level from what the scene holds (window or headless); with --record "
        "it writes the input script of its run");
    // The exclusion works in both directions. Together, the script (order -100) and the autopilot
    // (order -99) would both drive the input of the same frame.
    autoplayOpt->excludes(inputOpt);
    auto* frameTimesOpt = app.add_option(
        "--frame-times", frameTimes,
        "Window: write how long each frame kept the game busy (median, 99th percentile, worst, in ms) "
        "to this JSON file at exit");
    // The default -1 is not in the allowed set, so it can only mean that the option was not given;
    // 0 switches multisampling off explicitly.
    app.add_option("--msaa", o.msaa,
                   "Window: multisampling, samples per pixel (0 off; default: 4 on a hardware GL driver, off "
                   "on a software one)")
        ->check(CLI::IsMember({0, 2, 4, 8}));
    // The library refuses this pair while parsing, so it ends in the ParseError branch below with
    // exit code 2.
    frameTimesOpt->excludes(app.get_option("--headless"));
    app.add_flag("--hot-reload", o.hotReload,
                 "Window: reload the playing scene when a scene, template or settings file is saved; errors "
                 "show over the game until fixed")
        ->excludes(app.get_option("--headless"));
    // Help and version requests derive from ParseError, so their handlers must come before the
    // general one; otherwise --help would print as an error and exit with 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        exitCode = app.exit(e);
        return std::nullopt;
    } catch (const CLI::CallForVersion& e) {
        exitCode = app.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::cerr << "stickrun: " << e.what() << "\nRun 'stickrun --help' for the options.\n";
        exitCode = 2;
        return std::nullopt;
    }
    // An option converts to true when it was on the command line. So --seed 0 fixes the seed to 0,
    // while no --seed leaves it empty and the runtime seeds from its own counter.
    if (*sceneOpt) o.scene = scene;
    if (*inputOpt) o.input = input;
    if (*reportOpt) o.report = report;
    if (*assetsOpt) o.assets = assets;
    if (*dataOpt) o.dataDir = dataDir;
    if (*seedOpt) o.seed = seed;
    if (*shotOpt) o.screenshot = screenshot;
    if (*recordOpt) o.record = record;
    if (*frameTimesOpt) o.frameTimes = frameTimes;
    // `o.seconds` holds 10 by default, so its value alone cannot tell --seconds 10 from no option;
    // this flag can.
    o.secondsGiven = static_cast<bool>(*secondsOpt);
    // The checks from here on run in order and stop at the first broken rule, so one message is
    // printed. A script alone is refused, for example, while a script with --record passes.
    if (o.input && !o.headless && !o.screenshot && !o.record && !o.frameTimes) {
        std::cerr << "stickrun: --input drives a headless, screenshot, recorded or timed run (--headless, "
                     "--screenshot, --record or --frame-times)\n";
        exitCode = 2;
        return std::nullopt;
    }
    // Without a window, input comes from a script or the autopilot, and only the autopilot's run
    // may be recorded. As --autoplay excludes --input, a headless replay of a script is never
    // recorded again.
    if (o.record && o.headless && !o.autoplay) {
        std::cerr << "stickrun: --record writes a window run, or a headless run of --autoplay\n";
        exitCode = 2;
        return std::nullopt;
    }
    // A window run with only --screenshot or --autoplay is therefore refused a report.
    if (o.report && !o.headless && !o.record) {
        std::cerr
            << "stickrun: --report is written by a headless or a recorded run (--headless or --record)\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (o.headless && o.validate) {
        std::cerr << "stickrun: --headless and --validate do not go together\n";
        exitCode = 2;
        return std::nullopt;
    }
    // Set on success too, so the caller's variable needs no initial value.
    exitCode = 0;
    return o;
}

} // namespace stickrun
