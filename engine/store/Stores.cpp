#include "engine/store/Stores.h"

#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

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

namespace {
/// Run first on a thread of its own and second on this one, side by side; both in turn here when no
/// thread can be had. What the first throws is thrown here after both are done.
void sideBySide(const std::function<void()>& first, const std::function<void()>& second) {
    std::exception_ptr thrown;
    std::optional<std::thread> beside;
    try {
        beside.emplace([&] {
            try {
                first();
            } catch (...) {
                thrown = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        first();
    }
    try {
        second();
    } catch (...) {
        if (beside) beside->join();
        throw;
    }
    if (beside) beside->join();
    if (thrown) std::rethrow_exception(thrown);
}
} // namespace

void Stores::open(const std::filesystem::path& dataDir) {
    // A folder that cannot be made shows up as each store failing to open, with the reason.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    close();
    OpenStores& open = openStores();
    // Opening a new store is mostly waiting for the disk (its syncs), so the two files open side by
    // side; their errors are logged once both are open, the preferences' first, as one after the
    // other would have logged them.
    const std::filesystem::path preferenceFile = dataDir / "preferences.db", saveFile = dataDir / "save.db";
    std::vector<std::string> preferenceErrors, saveErrors;
    auto openPreferences = [&] {
        open.preferences = std::make_unique<SaveStore>(preferenceFile, preferenceErrors);
    };
    auto openSaves = [&] { open.saves = std::make_unique<SaveStore>(saveFile, saveErrors); };
    if (std::filesystem::exists(preferenceFile, ec) && std::filesystem::exists(saveFile, ec)) {
        openPreferences(); // files that exist open without a sync: a thread would cost more than it saves
        openSaves();
    } else {
        sideBySide(openPreferences, openSaves);
    }
    for (auto* errors : {&preferenceErrors, &saveErrors})
        for (std::string& message : *errors)
            Log::error(std::move(message));
}

void Stores::openInMemory() {
    close();
    OpenStores& open = openStores();
    open.preferences = std::make_unique<SaveStore>();
    open.saves = std::make_unique<SaveStore>();
}

void Stores::close() {
    OpenStores& open = openStores();
    // A store that wrote copies its log into its file as it closes (two syncs): when both did, they
    // close side by side too.
    if (open.preferences && open.saves && open.preferences->wroteLog() && open.saves->wroteLog()) {
        sideBySide([&] { open.preferences.reset(); }, [&] { open.saves.reset(); });
        return;
    }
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
