/*
 * Checks that RegisterCoreClasses makes the core classes reachable by name in
 * engine::ClassRegistry. One test fills a CoreSettings from JSON through the registered field
 * list, using a ReadContext that fails the test when a field asks for an object or an asset and
 * that collects read errors. The other looks up component classes and checks which of them can be
 * created by name. Each test registers the classes itself, so either can run alone, and
 * registering twice in one process has to work.
 */
#include "game/core/RegisterCoreClasses.h"
#include "engine/core/ClassRegistry.h"
#include "game/core/CoreSettings.h"
#include "game/core/GameStateMachine.h"

#include <gtest/gtest.h>

using namespace Zemra;

namespace {

/// Settings hold plain values only; anything else is a failure of the test.
class PlainValues : public engine::ReadContext {
  public:
    void resolveObject(const engine::Json&, std::function<std::string(engine::SceneObject*)>) override {
        Fail();
    }
    std::shared_ptr<void> settingsAsset(const std::string&, std::type_index) override {
        // The comma operator records the failure first and then yields null, so the read can carry
        // on.
        return Fail(), nullptr;
    }
    std::shared_ptr<const engine::Template> templateAsset(const std::string&) override {
        return Fail(), nullptr;
    }
    std::string assetPath(const std::string&) override { return Fail(), ""; }
    void error(const std::string& message) override { errors.push_back(place() + ": " + message); }
    std::vector<std::string> errors;

  private:
    static void Fail() { ADD_FAILURE() << "settings asked for more than plain values"; }
};

} // namespace

TEST(RegisterCoreClassesTest, CoreSettingsAreReadUnderTheirFieldNames) {
    RegisterCoreClasses();
    const engine::ClassInfo* info = engine::ClassRegistry::find("CoreSettings");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isSettings);

    // "Menu" differs from the default "MainMenu", so a field that was skipped would show up below.
    const auto json = engine::Json::parse(R"({
        "mainMenuSceneName": "Menu", "levelScenePrefix": "Stage", "scenesLooped": false,
        "loopRangeLevel": [2, 7], "lazyRuntimeCreationEnabled": false, "raycastDebugBreakEnabled": true})");
    CoreSettings settings;
    PlainValues context;
    engine::readFields(json, &settings, engine::ClassRegistry::allFields(*info), context, "CoreSettings");
    EXPECT_TRUE(context.errors.empty()) << context.errors.front();
    EXPECT_EQ(settings.mainMenuSceneName, "Menu");
    EXPECT_EQ(settings.levelScenePrefix, "Stage");
    EXPECT_FALSE(settings.scenesLooped);
    // A two-element array fills the vector in order: [2, 7] gives x = 2 and y = 7.
    EXPECT_EQ(settings.loopRangeLevel, glm::vec2(2, 7));
    EXPECT_FALSE(settings.lazyRuntimeCreationEnabled);
    EXPECT_TRUE(settings.raycastDebugBreakEnabled);
}

TEST(RegisterCoreClassesTest, ComponentsAreMadeByNameExceptTheUserBase) {
    RegisterCoreClasses();
    const engine::ClassInfo* machine = engine::ClassRegistry::find("GameStateMachine");
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(machine->create);
    EXPECT_NE(dynamic_cast<GameStateMachine*>(machine->create().get()), nullptr);

    const engine::ClassInfo* user = engine::ClassRegistry::find("GameStateMachineUser");
    ASSERT_NE(user, nullptr);
    // The base is registered, so it can be found, but its create function is empty.
    EXPECT_FALSE(user->create);

    const engine::ClassInfo* config = engine::ClassRegistry::find("GameStateMachineConfig");
    ASSERT_NE(config, nullptr);
    EXPECT_NE(engine::ClassRegistry::findOperation(*config, "MakeSequence"), nullptr);
}
