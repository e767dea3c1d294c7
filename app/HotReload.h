#pragma once
// Hot reload for designers (--hot-reload): while the window plays, a saved scene, template or
// settings file is checked and, when it reads without errors, the playing scene is loaded again
// (stored progress stays, it lives in the stores). A file with errors replaces nothing: its errors
// show over the game until a later save reads cleanly.

#include "engine/core/World.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {
class RenderSystem;
}

namespace stickrun {

class HotReload : public engine::System {
  public:
    /// Watch the assets folder; draw errors through the render system's overlay.
    explicit HotReload(engine::RenderSystem& render);
    /// Look at the files twice a second; on a change, check and reload.
    void endOfFrame() override;
    /// @return the errors shown now (empty when the last check was clean)
    const std::vector<std::string>& errors() const { return errors_; }

  private:
    /// @return the files of scenes/, templates/ and resources/ that changed since the last look
    std::vector<std::filesystem::path> changedFiles();

    std::map<std::filesystem::path, std::filesystem::file_time_type> stamps_;
    std::vector<std::string> errors_;
    /// When the files were last looked at: by the clock, so a slow frame rate never delays a reload.
    std::chrono::steady_clock::time_point lastLook_{};
};

} // namespace stickrun
