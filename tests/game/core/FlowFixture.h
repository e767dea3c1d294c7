#pragma once
// CoreFixture plus what scene loading needs: a scratch assets folder with scene files, the build list
// MainMenu, Level_1..Level_5, stores in memory, the tween system and key presses driven by the frame,
// and the core validators (which fill in level numbers from scene names).

#include "CoreFixture.h"

#include "engine/input/InputState.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"
#include "engine/store/SaveStore.h"
#include "engine/store/Stores.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/components/TweenDriver.h"
#include "game/core/CoreValidators.h"

#include <filesystem>
#include <fstream>

/// Feeds the keys pressed for the next frame; keys held from the frame before are released first.
class KeyFeed : public engine::System {
  public:
    void frameStart() override {
        engine::InputState& input = engine::InputState::current();
        input.beginFrame();
        input.releaseAll();
        for (engine::Key key : pressed)
            input.pressKey(key);
        pressed.clear();
    }
    int order() const override { return -100; }
    std::vector<engine::Key> pressed;
};

class FlowFixture : public CoreFixture {
  protected:
    static constexpr float Frame = 1.0f / 60.0f;

    FlowFixture() : previousRoot(engine::Assets::root()) {
        root =
            std::filesystem::temp_directory_path() /
            ("stickrun-flow-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        engine::Assets::setRoot(root);
        engine::Scenes::setBuildList({"MainMenu", "Level_1", "Level_2", "Level_3", "Level_4", "Level_5"});
        Zemra::RegisterCoreValidators();
        engine::Stores::openInMemory();
        engine::Tweens::clear();
        world.addSystem(&keys);
        world.addSystem(&tweens);
    }
    ~FlowFixture() override {
        world.removeSystem(&keys);
        world.removeSystem(&tweens);
        engine::Tweens::clear();
        engine::Stores::close();
        engine::InputState::current().releaseAll();
        engine::InputState::current().beginFrame();
        engine::Assets::setRoot(previousRoot);
        std::filesystem::remove_all(root);
    }

    /// Write assets/scenes/NAME.json from a list of objects in the scene format.
    void WriteScene(const std::string& name, const std::string& objects) {
        std::ofstream(root / "scenes" / (name + ".json")) << R"({"objects": [)" << objects << "]}";
    }
    /// Write the scene and load it now; fails the test when it does not load.
    void Open(const std::string& name, const std::string& objects) {
        WriteScene(name, objects);
        ASSERT_TRUE(engine::Scenes::loadNow(name)) << (Errors().empty() ? "" : Errors().front());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.frame(Frame);
    }
    void PressForNextFrame(engine::Key key) { keys.pressed.push_back(key); }

    engine::SaveStore& Saves() { return engine::Stores::saves(); }
    engine::SaveStore& Preferences() { return engine::Stores::preferences(); }

    std::filesystem::path previousRoot;
    std::filesystem::path root;
    KeyFeed keys;
    engine::TweenDriver tweens;
};
