/*
 * Polls the JSON files of three assets folders and reloads the playing scene when a relevant one
 * changes. The end-of-frame step compares write times with those of the previous look, clears the
 * caches, checks the scene and requests a load only when the check finds no errors. Errors are
 * kept in a list that the overlay reads whenever it is drawn, so they stay visible until a later
 * check replaces them.
 */
#include "app/HotReload.h"

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/components/RenderSystem.h"
#include "engine/render/components/Screen.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"

namespace stickrun {
namespace fs = std::filesystem;

// The overlay captures `this`, so this object must exist for as long as the render system may draw
// it.
HotReload::HotReload(engine::RenderSystem& render) {
    changedFiles(); // the first look only learns the files
    engine::Log::info("Hot reload: watching scenes/, templates/ and resources/ for saves");
    render.addOverlay([this](engine::Renderer& r) {
        if (errors_.empty()) return;
        const glm::vec2 screen = engine::Screen::size();
        std::string text = "The scene was not reloaded: fix these and save again\n";
        // At most 12 errors are shown; with 15, the last line reads "... and 3 more".
        for (std::size_t i = 0; i < errors_.size() && i < 12; ++i) {
            // Long messages break every 60 characters so that they stay on the screen.
            const std::string& e = errors_[i];
            for (std::size_t at = 0; at < e.size(); at += 60)
                text += (at ? "    " : "") + e.substr(at, 60) + "\n";
        }
        if (errors_.size() > 12) text += "... and " + std::to_string(errors_.size() - 12) + " more\n";
        r.drawRect2D({0, 0, screen.x, screen.y * 0.45f}, {0.1f, 0.0f, 0.0f, 0.85f});
        r.drawText(text, {12, screen.y * 0.45f - 12}, 15, {1.0f, 0.85f, 0.85f, 1.0f},
                   {engine::HorizontalAlign::Left, engine::VerticalAlign::Top});
    });
}

// Builds a fresh map of write times and swaps it in, so a change is returned by one call only. A
// file counts as changed when it is new or its time differs in either direction, so restoring an
// older copy counts too. A deleted file just drops out of the map and is not returned.
std::vector<fs::path> HotReload::changedFiles() {
    std::vector<fs::path> changed;
    std::map<fs::path, fs::file_time_type> now;
    std::error_code ec;
    for (const char* folder : {"scenes", "templates", "resources"}) {
        const fs::path dir = engine::Assets::root() / folder;
        if (!fs::is_directory(dir, ec)) continue;
        // The error_code overloads report failures without throwing; an error while stepping ends
        // the walk of this folder only.
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().extension() != ".json") continue;
            const auto stamp = fs::last_write_time(it->path(), ec);
            // A file whose time cannot be read stays out of the new map, so it counts as changed
            // once it can be read again.
            if (ec) continue;
            now[it->path()] = stamp;
            auto before = stamps_.find(it->path());
            if (before == stamps_.end() || before->second != stamp) changed.push_back(it->path());
        }
    }
    stamps_ = std::move(now);
    return changed;
}

void HotReload::endOfFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook_ < std::chrono::milliseconds(500)) return;
    lastLook_ = now;
    const std::vector<fs::path> changed = changedFiles();
    if (changed.empty()) return;
    engine::World& world = engine::World::current();
    const std::string scene = world.activeSceneName();
    if (scene.empty()) return;
    const std::string sceneFile = "scenes/" + scene + ".json";
    bool concerns = false;
    for (const fs::path& file : changed) {
        // With Level1 playing, scenes/Level1.json concerns it and scenes/Level2.json does not;
        // searching backwards from position 0 tests for the prefix alone.
        const std::string name = engine::Assets::displayName(file);
        // The playing scene, any template (it may be one the scene uses) and any settings asset.
        concerns |= name == sceneFile || name.rfind("scenes/", 0) != 0;
    }
    if (!concerns) return;
    // Read everything afresh, and check the scene before anything of the running one is replaced.
    engine::Template::clearCache();
    engine::SettingsAssets::clearCache();
    // A check without errors empties the list, which also hides the overlay.
    errors_ = engine::Scenes::check(scene);
    if (!errors_.empty()) {
        for (const std::string& e : errors_)
            engine::Log::error(e);
        return;
    }
    engine::Log::info("Hot reload: " + engine::Assets::displayName(changed.front()) + " changed; " + scene +
                      " is loaded again");
    engine::Scenes::requestLoad(scene);
}

} // namespace stickrun
