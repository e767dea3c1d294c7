/*
 * Checks how a settings asset is loaded at first use, kept, tried again after a failure, reloaded
 * and replaced by hand. A call to Instance() with nothing stored goes through SettingsAssetLoader
 * to the lambda installed by the fixture, which records the name and then throws or returns a new
 * asset. The stored instance and the source outlive a single test, so the fixture sets both at the
 * start and clears both at the end.
 */
#include "game/core/SingletonData.h"
#include "engine/core/Errors.h"
#include "engine/log/Log.h"
#include "game/core/SettingsAssetLoader.h"

#include <gtest/gtest.h>

using namespace Zemra;

namespace {

struct TuningSettings : SingletonData<TuningSettings> {
    int generation = 0; ///< which load made this asset
};

} // namespace

/// Settings come from a source that counts its loads and can be switched between having and missing the
/// asset.
class SingletonDataTest : public ::testing::Test {
  protected:
    SingletonDataTest() {
        engine::Log::setTerminalEcho(false);
        // Drops what an earlier test may have stored; otherwise the first Instance() would return
        // it and make no request.
        TuningSettings::InjectInstance(nullptr);
        SettingsAssetLoader::SetSource(
            [this](const std::string& name, std::type_index type) -> std::shared_ptr<void> {
                // Recorded before the throw below, so failed loads are counted too.
                requests.push_back(name);
                EXPECT_EQ(type, std::type_index(typeid(TuningSettings)));
                if (!present)
                    throw engine::AssetError(name + ".json: cannot be read (missing or not readable)");
                auto asset = std::make_shared<TuningSettings>();
                asset->generation = static_cast<int>(requests.size());
                return asset;
            });
    }
    ~SingletonDataTest() override {
        // The source captures this, so it must go before the fixture does.
        SettingsAssetLoader::SetSource(nullptr);
        TuningSettings::InjectInstance(nullptr);
    }

    bool present = true;
    std::vector<std::string> requests;
    engine::LogCapture log;
};

TEST_F(SingletonDataTest, LoadsOnceByTheSimpleClassNameFromResources) {
    TuningSettings* first = TuningSettings::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TuningSettings::Instance(), first);
    EXPECT_EQ(requests, std::vector<std::string>{"resources/TuningSettings"});
}

TEST_F(SingletonDataTest, MissingAssetIsTriedAgainAtEveryUseAndLoggedOnce) {
    present = false;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TuningSettings::Instance(), nullptr);
    EXPECT_EQ(requests.size(), 3u);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.contains("resources/TuningSettings.json: cannot be read"));

    present = true;
    ASSERT_NE(TuningSettings::Instance(), nullptr);
    // Three failed requests came first, so the asset made by the fourth carries generation 4.
    EXPECT_EQ(TuningSettings::Instance()->generation, 4);
    EXPECT_EQ(requests.size(), 4u);
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(SingletonDataTest, HashInstanceReloadsAndStoresEvenNothing) {
    EXPECT_EQ(TuningSettings::Instance()->generation, 1);
    TuningSettings::HashInstance();
    EXPECT_EQ(TuningSettings::Instance()->generation, 2);

    present = false;
    // Request 3 throws, and the empty result replaces generation 2 instead of leaving it in place.
    TuningSettings::HashInstance();
    EXPECT_EQ(TuningSettings::Instance(), nullptr);
    EXPECT_EQ(requests.size(), 4u); // the reload, then the next use tried again
}

TEST_F(SingletonDataTest, InjectedInstanceIsUsedWithoutLoading) {
    auto given = std::make_shared<TuningSettings>();
    TuningSettings::InjectInstance(given);
    EXPECT_EQ(TuningSettings::Instance(), given.get());
    EXPECT_TRUE(requests.empty());
}
