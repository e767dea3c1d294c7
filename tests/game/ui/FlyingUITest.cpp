// Money icons: placed at a world point's screen point, flown to the money counter, paid on landing.

#include "game/ui/FlyingUI.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Screen.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Template.h"
#include "engine/store/Stores.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/components/TweenDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/animation/TweenSettings.h"
#include "game/core/DataContainer.h"
#include "game/ui/FlyingUISpawner.h"
#include "game/ui/FlyingUITarget.h"
#include "game/ui/LevelResultWindowSwitcher.h"
#include "game/ui/RegisterUIClasses.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Zemra;

namespace {

// Follows money icons through their whole life: a spawner makes one from a template on the canvas,
// it flies to the counter, and its landing adds to the stored money. SetUp builds the canvas,
// counter, camera and spawner, writes the icon template to a temporary folder and runs one frame
// before the test body starts. The world steps the tween and UI systems, so icons advance only
// when a test runs frames. Results are read from outside, by listing the icons still alive and
// comparing the stored money.
struct FlyingUITest : ::testing::Test {
    engine::World world;
    engine::TweenDriver tweens;
    engine::UiSystem ui;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* counter = nullptr;
    engine::Camera* camera = nullptr;
    FlyingUISpawner* spawner = nullptr;

    void SetUp() override {
        engine::Log::setTerminalEcho(false);
        UI::RegisterUIClasses();
        engine::Stores::openInMemory();
        engine::Tweens::clear();
        // The size fixes the expected numbers: the middle of a 540 by 960 screen is (270, 480).
        engine::Screen::setSize({540, 960});
        Animations::TweenSettings::InjectInstance(std::make_shared<Animations::TweenSettings>());
        world.addSystem(&tweens);
        world.addSystem(&ui);
        engine::SceneObject& hud = world.createObject("HUD");
        canvas = &hud.addComponent<engine::Canvas>();
        hud.addComponent<engine::RectTransform>();
        hud.addComponent<UI::LevelResultWindowSwitcher>();
        engine::SceneObject& money = world.createObject("money", &hud.transform());
        counter = &money.addComponent<engine::RectTransform>();
        // Anchored to the (1, 1) corner, so the negative offsets lead back into the canvas.
        counter->anchorMin = counter->anchorMax = {1, 1};
        counter->anchoredPosition = {-100, -50};
        counter->sizeDelta = {80, 40};
        money.addComponent<FlyingUITarget>();
        camera = &world.createObject("camera").addComponent<engine::Camera>();
        camera->transform().setPosition({0, 0, -10});
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root =
            std::filesystem::temp_directory_path() / ("stickrun-flying-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "templates");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the template is loaded. A duration of 0.5 s is 30 frames.
        std::ofstream(root / "templates/Icon.json") << R"({"root": {"name": "Icon", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [40, 40]}},
            {"type": "FlyingUI", "fields": {"_scale": {"to": 1, "duration": 0.5, "ease": "Linear"}, "_amount": [1, 3]}}]}})";
        engine::Assets::setRoot(root);
        // The tests use the same template name, so a cached copy from an earlier one is dropped
        // before loading.
        engine::Template::clearCache();
        auto icon = engine::Template::load("templates/Icon");
        spawner = &world.createObject("spawner").addComponent<FlyingUISpawner>();
        spawner->_flyingUITemplate = engine::TemplateRef{icon, "templates/Icon"};
        world.frame(1.0f / 60);
    }
    void TearDown() override {
        // Tweens are reached through static calls and would otherwise carry over into the next
        // test.
        engine::Tweens::clear();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(1.0f / 60);
    }
    // A new container is made for each reading and still sees what landed icons paid, so the
    // amount is kept behind the container and not in it.
    float money() { return DataContainer<float>(0.0f).Value(); }
    // The pointers are good only until frames run again, as an icon is removed when it lands.
    std::vector<engine::SceneObject*> icons() {
        std::vector<engine::SceneObject*> out;
        for (FlyingUI* f : world.findAll<FlyingUI>())
            out.push_back(&f->gameObject());
        return out;
    }
};

} // namespace

TEST_F(FlyingUITest, AnIconStartsAtTheScreenPointAndLandsWhereTheCounterWasAtItsFirstFrame) {
    spawner->Spawn({0, 0, 0}); // straight ahead of the camera: the middle of the screen
    frames(1);
    ASSERT_EQ(icons().size(), 1u);
    engine::SceneObject& icon = *icons().front();
    EXPECT_EQ(icon.transform().parent(), &canvas->transform());
    glm::vec2 start = FlyingUI::CanvasPoint(icon);
    EXPECT_NEAR(start.x, 270.0f, 0.5f);
    EXPECT_NEAR(start.y, 480.0f, 0.5f);
    // Taken after the icon's first frame and before the counter moves, so it is the goal the icon
    // must keep to.
    glm::vec2 goal = FlyingUI::CanvasPoint(counter->gameObject());
    counter->anchoredPosition = {-300, -300}; // the counter moves during the flight
    // Fifteen frames are 0.25 s, half of the flight.
    frames(15);
    glm::vec2 half = FlyingUI::CanvasPoint(icon);
    EXPECT_NEAR(half.x, (start.x + goal.x) / 2, 2.0f) << "linear easing: halfway at half time";
    EXPECT_NEAR(half.y, (start.y + goal.y) / 2, 2.0f);
    // This makes 35 frames since the start was read, a few more than the 30 the flight takes.
    frames(20);
    EXPECT_TRUE(icons().empty()) << "the icon is gone once it lands";
    EXPECT_GE(money(), 1.0f);
    EXPECT_LE(money(), 3.0f);
}

TEST_F(FlyingUITest, EachIconPaysOneToThreeAndTwoTwiceAsOftenAsTheEnds) {
    engine::Random::seed(5);
    int counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < 400; ++i) {
        const float before = money();
        spawner->Spawn({0, 0, 0});
        // Forty frames outlast the flight, so each icon has paid before the next is spawned and
        // the difference in money belongs to one icon.
        frames(40);
        const int paid = static_cast<int>(money() - before);
        // These checks also keep the index into the four counters within bounds.
        ASSERT_GE(paid, 1);
        ASSERT_LE(paid, 3);
        ++counts[paid];
    }
    // Weights of a quarter, a half and a quarter give 100, 200 and 100 of 400. The tolerances are
    // about four standard deviations, which are near 10 for the middle and 8.7 for the ends.
    EXPECT_NEAR(counts[2], 200, 40);
    EXPECT_NEAR(counts[1], 100, 35);
    EXPECT_NEAR(counts[3], 100, 35);
}

TEST_F(FlyingUITest, WithoutACanvasOrTemplateNothingIsShownAndTheErrorSaysWhy) {
    spawner->_flyingUITemplate = {};
    engine::LogCapture log;
    // The call returns normally without a template; the failure is reported through the log.
    spawner->Spawn({0, 0, 0});
    frames(1);
    EXPECT_TRUE(icons().empty());
    EXPECT_TRUE(log.contains("needs an icon template"));
}
