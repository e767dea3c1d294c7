#include "engine/store/Stores.h"

#include "engine/store/SaveStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <system_error>

namespace engine {
namespace {

struct OpenStores {
    std::unique_ptr<SaveStore> preferences;
    std::unique_ptr<SaveStore> saves;
};

OpenStores& openStores() {
    static OpenStores open;
    return open;
}

// Other modules' tests use the stores without opening files; they get stores in memory.
OpenStores& opened() {
    OpenStores& open = openStores();
    if (!open.saves) Stores::openInMemory();
    return open;
}

} // namespace

void Stores::open(const std::filesystem::path& dataDir) {
    // A folder that cannot be made shows up as each store failing to open, with the reason.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    close();
    OpenStores& open = openStores();
    open.preferences = std::make_unique<SaveStore>(dataDir / "preferences.db");
    open.saves = std::make_unique<SaveStore>(dataDir / "save.db");
}

void Stores::openInMemory() {
    close();
    OpenStores& open = openStores();
    open.preferences = std::make_unique<SaveStore>();
    open.saves = std::make_unique<SaveStore>();
}

void Stores::close() {
    OpenStores& open = openStores();
    open.preferences.reset();
    open.saves.reset();
}

std::filesystem::path Stores::defaultDataDir() {
    // Relative values are ignored, as the XDG base directory rules ask.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return std::filesystem::path(data) / "stickrun";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* account = getpwuid(getuid());
        home = account ? account->pw_dir : nullptr;
    }
    if (home && home[0]) return std::filesystem::path(home) / ".local" / "share" / "stickrun";
    return "stickrun";
}

SaveStore& Stores::preferences() {
    return *opened().preferences;
}
SaveStore& Stores::saves() {
    return *opened().saves;
}

} // namespace engine
