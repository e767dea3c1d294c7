// CoreSettings read through the engine's settings assets, from a scratch assets folder.

#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "game/core/CoreSettings.h"
#include "game/core/RegisterCoreClasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Zemra;
namespace fs = std::filesystem;

// Gives each test its own assets folder, named after the test, and puts the previous root back
// afterwards. Assets root, settings cache and injected instance are shared by the process, so they
// are reset on both sides of a test.
class SettingsFromAssetsTest : public ::testing::Test {
  protected:
    SettingsFromAssetsTest() : previousRoot(engine::Assets::root()) {
        engine::Log::setTerminalEcho(false);
        RegisterCoreClasses();
        root =
            fs::temp_directory_path() /
            ("stickrun-core-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left in the folder.
        fs::remove_all(root);
        fs::create_directories(root / "resources");
        engine::Assets::setRoot(root);
        engine::SettingsAssets::clearCache();
        CoreSettings::InjectInstance(nullptr);
    }
    ~SettingsFromAssetsTest() override {
        CoreSettings::InjectInstance(nullptr);
        engine::SettingsAssets::clearCache();
        engine::Assets::setRoot(previousRoot);
        fs::remove_all(root);
    }

    fs::path previousRoot;
    fs::path root;
    engine::LogCapture log;
};

TEST_F(SettingsFromAssetsTest, InstanceReadsResourcesFolderByClassName) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Instance() reads it.
    std::ofstream(root / "resources" / "CoreSettings.json")
        << R"({"class": "CoreSettings", "fields": {"levelScenePrefix": "Stage_", "lazyRuntimeCreationEnabled": false}})";
    const CoreSettings* settings = CoreSettings::Instance();
    ASSERT_NE(settings, nullptr) << (log.entries().empty() ? "" : log.entries()[0].message);
    EXPECT_EQ(settings->levelScenePrefix, "Stage_");
    EXPECT_FALSE(settings->lazyRuntimeCreationEnabled);
    EXPECT_EQ(settings->mainMenuSceneName, "MainMenu"); // not in the file: the default stays
    EXPECT_TRUE(log.entries().empty());
}

// A failed lookup is remembered only for logging: the second call adds no entry, yet the asset is
// looked for again and found once the file exists, without clearing the cache.
TEST_F(SettingsFromAssetsTest, MissingAssetIsLoggedOnceThenFoundWhenItAppears) {
    EXPECT_EQ(CoreSettings::Instance(), nullptr);
    EXPECT_EQ(CoreSettings::Instance(), nullptr);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.contains("resources/CoreSettings.json"));

    std::ofstream(root / "resources" / "CoreSettings.json") << R"({"class": "CoreSettings", "fields": {}})";
    EXPECT_NE(CoreSettings::Instance(), nullptr);
}
