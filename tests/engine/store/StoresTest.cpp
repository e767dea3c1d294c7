// The process-wide pair of stores: where they live, opening them, and stores in memory.

#include "engine/store/Stores.h"
#include "StoreTestSupport.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

using test::TempFolder;

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
  public:
    // Copies the old value before changing it, because setenv may invalidate the pointer from
    // getenv. name is kept as a pointer and must outlive the object, as a literal does.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // An empty old_ means the variable was unset before, so it is unset again, not set to an empty
    // string.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StoresTest, DefaultDataDirFollowsXdgDataHomeElseHome) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    // clang-format off
    const Case cases[] = {
        {"/data/of/player", "/data/of/player/stickrun"},
        {std::nullopt, "/home/player/.local/share/stickrun"},
        {"", "/home/player/.local/share/stickrun"},
        {"relative/ignored", "/home/player/.local/share/stickrun"},
    };
    // clang-format on
    const ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        // Lives for one case only, while HOME stays set throughout. An empty or relative
        // XDG_DATA_HOME must count as unset, so both fall back to the folder under HOME.
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(Stores::defaultDataDir(), c.expected) << c.xdgDataHome.value_or("(unset)");
    }
}

TEST(StoresTest, OpenMakesTheFolderAndKeepsTheTwoStoresApart) {
    TempFolder folder;
    const std::filesystem::path dataDir = folder / "deep" / "stickrun";
    LogCapture log;
    Stores::open(dataDir);
    Stores::preferences().save("volume", 3);
    Stores::saves().save("coins", 40);
    // Closing first makes the second open read the values back from the two files.
    Stores::close();

    EXPECT_TRUE(std::filesystem::exists(dataDir / "preferences.db"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "save.db"));
    Stores::open(dataDir);
    EXPECT_EQ(Stores::preferences().load("volume", 0), 3);
    EXPECT_EQ(Stores::saves().load("coins", 0), 40);
    // Each key must be unknown to the other store, which shows that the two do not share a table.
    EXPECT_FALSE(Stores::saves().hasKey("volume"));
    EXPECT_FALSE(Stores::preferences().hasKey("coins"));
    Stores::close();
    EXPECT_TRUE(log.entries().empty());
}

TEST(StoresTest, StoresNeverOpenedLiveInMemory) {
    // The stores belong to the whole process, so an earlier test may have left them open on files.
    Stores::close();
    Stores::saves().save("coins", 1);
    EXPECT_EQ(Stores::saves().load("coins", 0), 1);
    EXPECT_TRUE(Stores::saves().path().empty());
    EXPECT_TRUE(Stores::preferences().path().empty());
    Stores::openInMemory();
    // openInMemory starts with empty stores, so the coin saved before it is gone.
    EXPECT_FALSE(Stores::saves().hasKey("coins"));
    Stores::close();
}

} // namespace
} // namespace engine
