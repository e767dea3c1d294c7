/*
 * Checks the assets by loading them into one runtime without rendering. Problems arrive as logged
 * errors: a capture collects them, and a helper prints them after each step and adds them to the
 * total that decides the exit status. An exception that escapes a step ends the check early and
 * counts as one error.
 */
#include "app/Validate.h"

#include "app/Runtime.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "game/core/CoreValidators.h"

#include <filesystem>
#include <iostream>

namespace stickrun {

int runValidate(const Options& options) {
    engine::Log::setTerminalEcho(false);
    engine::LogCapture capture;
    int errors = 0;
    auto flush = [&](const std::string& what) {
        int n = 0;
        for (const auto& e : capture.entries())
            if (e.level == engine::LogLevel::Error) {
                std::cout << engine::Log::plainText(e.message) << "\n";
                ++n;
            }
        // Without this, the next step would print and count the same errors again.
        capture.clear();
        if (n == 0) std::cout << "ok: " << what << "\n";
        errors += n;
    };
    try {
        Runtime runtime(options, false);
        // The game's own rules for the list (menu first, then levels from 1); reported here once rather
        // than with the first scene.
        for (const std::string& error : Zemra::CheckBuildListOnce())
            engine::Log::error(error);
        // The capture predates the runtime, so errors logged during its construction are reported
        // under this step too.
        flush("build list");
        for (const auto& scene : engine::Scenes::buildList()) {
            engine::Scenes::loadNow(runtime.world(), scene);
            flush("scenes/" + scene);
        }
        // Templates that no scene uses are checked too.
        std::filesystem::path dir = engine::Assets::root() / "templates";
        if (std::filesystem::is_directory(dir))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
                if (entry.path().extension() != ".json") continue;
                std::string name = std::filesystem::relative(entry.path(), engine::Assets::root())
                                       .replace_extension()
                                       .generic_string();
                try {
                    // Into the running world, so its systems see the objects come and go.
                    if (engine::SceneObject* root = engine::Template::load(name)->instantiate()) {
                        runtime.world().destroy(*root);
                        runtime.world().flushRemovals();
                    }
                } catch (const engine::AssetError& e) {
                    // Logging the failure lets the flush below count it against this template, and
                    // the loop goes on to the next file.
                    engine::Log::error(e.what());
                }
                flush(name);
            }
    } catch (const std::exception& e) {
        std::cout << e.what() << "\n";
        ++errors;
    }
    std::cout << (errors == 0 ? "no errors\n"
                              : std::to_string(errors) + (errors == 1 ? " error\n" : " errors\n"));
    return errors == 0 ? 0 : 1;
}

} // namespace stickrun
