// The interface in small scenes driven by an input script through the UI event system: the level-flow
// buttons and their once-only rules, the purchase button, feedback animations, the result windows, labels
// and the health bar's slider.

#include "../core/FlowFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/core/DataContainer.h"
#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/LevelDatabase.h"
#include "game/core/LoseState.h"
#include "game/core/PlayerDatabase.h"
#include "game/core/RunningState.h"
#include "game/core/SceneLoader.h"
#include "game/core/WinState.h"
#include "game/health/Health.h"
#include "game/health/HealthBar.h"
#include "game/health/RegisterHealthClasses.h"
#include "game/ui/ColorUIAnim.h"
#include "game/ui/DoActionOnTap.h"
#include "game/ui/Dot.h"
#include "game/ui/DotView.h"
#include "game/ui/LevelNumberLabel.h"
#include "game/ui/LevelResultWindowSwitcher.h"
#include "game/ui/MoneyLabel.h"
#include "game/ui/PurchaseButton.h"
#include "game/ui/RandomPhraseLabel.h"
#include "game/ui/RegisterUIClasses.h"
#include "game/ui/RoundnessUIAnim.h"
#include "game/ui/SizeUIAnim.h"
#include "game/ui/UISettings.h"
#include "game/ui/ZButton.h"
#include "game/utilities/ZInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

/// Feeds an input script, as headless runs do.
class ScriptFeed : public engine::System {
  public:
    void frameStart() override {
        engine::InputState& input = engine::InputState::current();
        input.beginFrame();
        const double end = engine::World::current().clock().unscaledTime, start = end - 1.0 / 60.0;
        if (script) script->apply(start, end, input);
    }
    int order() const override { return -100; }
    std::optional<engine::InputScript> script;
};

/// A canvas with a button in its middle (x 170..370, y 440..520 on the 540 x 960 screen).
const char* kCanvas = R"(
  {"name": "Services", "components": [{"type": "SceneLoader"}, {"type": "LevelDatabase"}]},
  {"name": "Level", "components": [{"type": "Level", "fields": {"_levelNumber": 1}}]},
  {"id": "hud", "name": "HUD", "components": [{"type": "Canvas"}], "children": [)";
const char* kButtonRect =
    R"({"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}}, {"type": "RoundedImage", "fields": {"cornerRadii": [4, 8, 8, 4]}}, {"type": "ZButton"})";

class UiGame : public FlowFixture {
  protected:
    UiGame() {
        world.removeSystem(&keys);
        world.addSystem(&feed);
        world.addSystem(&ui);
        Zemra::UI::RegisterUIClasses();
        Zemra::Gameplay::RegisterHealthClasses();
        Zemra::UI::UISettings::InjectInstance(std::make_shared<Zemra::UI::UISettings>());
    }
    ~UiGame() override {
        world.removeSystem(&feed);
        world.removeSystem(&ui);
        Zemra::UI::UISettings::InjectInstance(nullptr);
    }
    void Script(const std::string& events) {
        feed.script = engine::InputScript::parse(R"({"events": [)" + events + "]}", "test script");
    }
    int LevelStarts() { return Zemra::DataContainer<int>(0).Value(); }

    ScriptFeed feed;
    engine::UiSystem ui;
};

} // namespace

TEST_F(UiGame, AReloadCountsOnceWhateverTriggersItBeforeTheLoad) {
    Open("Level_1", std::string(kCanvas) + R"({"name": "Retry", "components": [)" + kButtonRect +
                        R"(, {"type": "ReloadOnClick"}]}]})");
    // the button's click, the release anywhere and Return, all in the frame of the release
    Script(R"({"time": 0.1, "pointer": "down", "x": 270, "y": 480}, {"time": 0.2, "pointer": "up"},
              {"time": 0.2, "key": "Return", "action": "down"})");
    Frames(20);
    EXPECT_EQ(LevelStarts(), 1);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(UiGame, AReleaseAnywhereCountsOnlyForAPressThatBeganAfterTheWindowOpened) {
    WriteScene("Level_2", "");
    Open("Level_1", std::string(kCanvas) + R"({"name": "Window", "active": false, "children": [
        {"name": "Next", "components": [)" +
                        kButtonRect + R"(, {"type": "GoNextLevelOnClick"}]}]}]})");
    // the steering press began before the window opened; its release, away from the button, opens nothing
    Script(R"({"time": 0.05, "pointer": "down", "x": 20, "y": 20}, {"time": 0.5, "pointer": "up"},
              {"time": 0.7, "pointer": "down", "x": 20, "y": 20}, {"time": 0.8, "pointer": "up"})");
    Frames(12);                                                                 // 0.2 s
    world.findObject("HUD")->transform().child(0).gameObject().setActive(true); // the window
    Frames(30); // 0.7 s: the old press was released
    EXPECT_EQ(LevelStarts(), 0);
    EXPECT_FALSE(Zemra::FindLazy<Zemra::SceneLoader>()->IsLoading());
    Frames(10); // a new tap anywhere goes on to the next level
    EXPECT_EQ(LevelStarts(), 1);
    EXPECT_EQ(world.activeSceneName(), "Level_2");
}

TEST_F(UiGame, APurchaseButtonLooksAgainWhenItsCostIsSet) {
    Open("Level_1", std::string(kCanvas) + R"({"id": "buy", "name": "Buy", "components": [
        {"type": "RectTransform"}, {"type": "Image"}, {"type": "PurchaseButton", "fields": {"priceLabel": {"ref": "buy/Price"}}}],
      "children": [{"name": "Price", "components": [{"type": "Text"}]}]}]})");
    auto* button = world.findFirst<Zemra::UI::PurchaseButton>();
    auto& money = Zemra::FindLazy<Zemra::PlayerDatabase>()->MoneyContainer();
    EXPECT_TRUE(button->IsInteractive()) << "no money covers a cost of 0";
    button->SetCost(12.6f);
    EXPECT_EQ(world.findObject("Price")->getComponent<engine::UiText>()->text, "13$");
    EXPECT_FALSE(button->IsInteractive()) << "the new cost is above the money at once";
    money.SetValue(12.6f);
    EXPECT_TRUE(button->IsInteractive());
    money.SetValue(12.59f);
    EXPECT_FALSE(button->IsInteractive());
    Frames(2);
    EXPECT_FLOAT_EQ(button->getComponent<engine::UiImage>()->color.a, 0.7f) << "dimmed while not interactive";
}

TEST_F(UiGame, ButtonFeedbackFollowsThePointer) {
    Open(
        "Level_1",
        std::string(kCanvas) + R"({"id": "b", "name": "Button", "components": [)" + kButtonRect +
            R"(, {"type": "SizeUIAnim"}, {"type": "ColorUIAnim", "fields": {"targetGraphics": [{"ref": "b"}]}},
          {"type": "RoundnessUIAnim", "fields": {"targets": [{"ref": "b"}]}}]}]})");
    Script(R"({"time": 0.1, "pointer": "down", "x": 270, "y": 480}, {"time": 0.6, "pointer": "up"})");
    engine::SceneObject& b = *world.findObject("Button");
    auto& image = *b.getComponent<engine::RoundedImage>();
    Frames(30); // pressed for 0.4 s
    EXPECT_NEAR(b.transform().localScale().x, 0.9f, 1e-4f);
    EXPECT_NEAR(image.color.a, 0.7f, 1e-4f);
    EXPECT_NEAR(image.color.r, 0.0f, 1e-4f);
    EXPECT_EQ(image.shapeSettings().cornerRadii, glm::vec4(12)) << "every corner at the pressed radius";
    Frames(30); // released for 0.4 s
    EXPECT_NEAR(b.transform().localScale().y, 1.0f, 1e-4f);
    EXPECT_EQ(image.color, glm::vec4(1)) << "the captured colour";
    EXPECT_EQ(image.shapeSettings().cornerRadii, glm::vec4(4)) << "the first corner of the first target";

    // not interactive: no feedback, no clicks; interactive again, full alpha
    auto& button = *b.getComponent<Zemra::UI::ZButton>();
    int clicks = 0;
    button.Clicked.addListener([&] { ++clicks; });
    button.SetInteractive(false);
    Script(R"({"time": 1.1, "pointer": "down", "x": 270, "y": 480}, {"time": 1.2, "pointer": "up"})");
    Frames(20);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(b.transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(image.color.a, 0.7f, 1e-4f) << "the disabled alpha";
    button.SetInteractive(true);
    Frames(2);
    EXPECT_NEAR(image.color.a, 1.0f, 1e-4f);
}

TEST_F(UiGame, AResultWindowOpensAfterItsDelayOfRealTime) {
    Open("Level_1", std::string(kCanvas) + R"({"name": "Win", "components": [{"type": "RectTransform"}]},
        {"name": "Lose", "components": [{"type": "RectTransform"}]}],
      "components": [{"type": "Canvas"}, {"type": "LevelResultWindowSwitcher",
        "fields": {"_winWindow": {"ref": "hud/Win"}, "_loseWindow": {"ref": "hud/Lose"}}}]})");
    auto* switcher = world.findFirst<Zemra::UI::LevelResultWindowSwitcher>();
    engine::SceneObject& win = *switcher->_winWindow;
    EXPECT_FALSE(win.activeSelf());
    auto* machine = Zemra::FindLazy<Zemra::GameStateMachine>();
    machine->Push<Zemra::RunningState>();
    machine->Push<Zemra::WinState>();
    engine::Time::setTimeScale(0);
    Frames(54); // 0.9 s
    EXPECT_FALSE(win.activeSelf());
    Frames(12);
    EXPECT_TRUE(win.activeSelf()) << "a second of real time while the game is paused";
    EXPECT_FALSE(switcher->_loseWindow->activeSelf());
    engine::Time::setTimeScale(1);
}

TEST_F(UiGame, LabelsShowMoneyAndLevelAndTheHealthBarFillsItsSlider) {
    Open("Level_1", std::string(kCanvas) + R"(
        {"id": "m", "name": "Money", "components": [{"type": "Text"}, {"type": "MoneyLabel", "fields": {"_label": {"ref": "m"}, "_icon": {"ref": "m"}}}]},
        {"id": "l", "name": "Level label", "components": [{"type": "Text"}, {"type": "LevelNumberLabel", "fields": {"_label": {"ref": "l"}, "_preText": "Level "}}]},
        {"id": "bar", "name": "Bar", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 20]}},
            {"type": "Slider", "fields": {"fillRect": {"ref": "bar/Fill"}}},
            {"type": "HealthBar", "fields": {"targetHealth": {"ref": "target"}, "fill": {"ref": "bar/Fill"},
              "gradient": {"colorKeys": [{"time": 0, "color": "#ff0000"}, {"time": 1, "color": "#00ff00"}]}}}],
         "children": [{"name": "Fill", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, {"type": "Image"}]}]}]},
      {"id": "target", "name": "Target", "components": [{"type": "Health", "fields": {"_maxPoints": 10}}]})");
    Frames(1);
    auto& money = Zemra::FindLazy<Zemra::PlayerDatabase>()->MoneyContainer();
    money.SetValue(99.6f);
    EXPECT_EQ(world.findObject("Money")->getComponent<engine::UiText>()->text, "100$");
    Zemra::FindLazy<Zemra::LevelDatabase>()->PassedLevels1.SetValue(4);
    Frames(1);
    EXPECT_EQ(world.findObject("Level label")->getComponent<engine::UiText>()->text, "Level 5");

    world.findFirst<Zemra::Gameplay::Health>()->ApplyDamage(nullptr, 6);
    Frames(1);
    const engine::Rect fill = world.findObject("Fill")->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_NEAR(fill.width, 0.4f * 300, 0.01f) << "the fill covers the health's fraction of the bar";
    EXPECT_NEAR(fill.x, 270 - 150, 0.01f);
    const glm::vec4 c = world.findObject("Fill")->getComponent<engine::UiImage>()->color;
    EXPECT_NEAR(c.r, 0.6f, 1e-3f);
    EXPECT_NEAR(c.g, 0.4f, 1e-3f);
}

TEST_F(UiGame, ThePointerIsOverTheUiOnlyWhereAGraphicTakesHits) {
    Open(
        "Level_1",
        std::string(kCanvas) + R"({"name": "Button", "components": [)" + kButtonRect +
            R"(]}, {"name": "Label", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 200]}},
          {"type": "Text", "fields": {"text": "not a target", "raycastTarget": false}}]}]})");
    struct Case {
        float x, y;
        bool over;
    };
    const Case cases[] = {{270, 480, true},
                          {170.5f, 440.5f, false} /* in the cut-off bottom-left corner */,
                          {270, 680, false},
                          {20, 20, false}};
    Frames(1); // laid out
    for (const Case& c : cases) {
        engine::InputState::current().mouseMove({c.x, c.y});
        EXPECT_EQ(Zemra::Utilities::ZInput::IsMouseOverUIElement(), c.over) << c.x << "," << c.y;
    }
}

TEST_F(UiGame, SmallComponentsDoTheirOneJob) {
    // DotView has no concrete subclass in the game; this one counts a value of the test's
    struct CountView : Zemra::DotView {
        Zemra::TrackableValue<int> count;
        Zemra::TrackableValue<int>& Trackable() override { return count; }
    };
    Open("Level_1", std::string(kCanvas) + R"(
        {"id": "sb", "name": "Sprite button", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}}, {"type": "Image"},
            {"type": "SpriteButton", "fields": {"foreground": {"ref": "sb/Face"}, "background": {"ref": "sb/Shadow"}}}],
         "children": [{"name": "Shadow", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, -6]}}]},
                      {"name": "Face", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 0]}}]}]},
        {"name": "Taps", "components": [{"type": "DoActionOnTap"}]},
        {"id": "sw", "name": "Switcher", "components": [{"type": "ObjectSwitcher", "fields": {"_targets": [{"ref": "sw/A"}, {"ref": "sw/B"}, {"ref": "sw/C"}]}}],
         "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]})");
    // exactly one object of the switcher's set is shown
    int shown = 0;
    for (engine::Transform* t : world.findObject("Switcher")->transform().children())
        shown += t->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);

    // the sprite button's face moves onto its shadow while pressed
    Script(R"({"time": 0.05, "pointer": "down", "x": 270, "y": 480}, {"time": 0.2, "pointer": "up"})");
    Frames(6);
    auto* face = world.findObject("Face")->getComponent<engine::RectTransform>();
    EXPECT_EQ(face->anchoredPosition, glm::vec2(0, -6));
    Frames(10);
    EXPECT_EQ(face->anchoredPosition, glm::vec2(0, 0));
    EXPECT_TRUE(world.findObject("Shadow")->activeSelf());

    // two new touches in one frame invoke the tap list twice
    int taps = 0;
    world.findFirst<Zemra::Common::DoActionOnTap>()->action.addListener([&] { ++taps; });
    Script(
        R"({"time": 0.3, "touch": "down", "id": 1, "x": 10, "y": 10}, {"time": 0.3, "touch": "down", "id": 2, "x": 30, "y": 10})");
    Frames(8);
    EXPECT_EQ(taps, 2);

    // a row of three dots: 2 fills two, 5 fills all, 0 none
    engine::SceneObject& row = world.createObject("Dots");
    std::vector<Zemra::Dot*> dots;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& d = world.createObject("Dot", &row.transform());
        auto& dot = d.addComponent<Zemra::Dot>();
        dot._onBody = engine::Ref<engine::SceneObject>(&world.createObject("On", &d.transform()));
        dot._offBody = engine::Ref<engine::SceneObject>(&world.createObject("Off", &d.transform()));
        dots.push_back(&dot);
    }
    auto& view = row.addComponent<CountView>();
    for (auto [count, filled] : {std::pair{2, 2}, {5, 3}, {0, 0}}) {
        view.count.SetValue(count);
        int on = 0;
        for (Zemra::Dot* d : dots)
            on += d->_onBody->activeSelf() && !d->_offBody->activeSelf() ? 1 : 0;
        EXPECT_EQ(on, filled) << "count " << count;
    }

    // a phrase label without any text label reports what it wanted
    world.createObject("Phrase").addComponent<Zemra::RandomPhraseLabel>()._phrases = {"Nice!"};
    Frames(1);
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors().back().find("text wanted to have default font"), std::string::npos) << Errors().back();
}

TEST_F(UiGame, TheNextButtonHidesOnTheLastLevelUnlessTheLevelsLoop) {
    for (bool looped : {false, true}) {
        Settings().scenesLooped = looped;
        Open("Level_5",
             R"({"name": "Level", "components": [{"type": "Level", "fields": {"_levelNumber": 5}}]},
            {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
              {"name": "Next", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "ZButton"},
                {"type": "GoNextLevelOnClick"}]}]})");
        Frames(1);
        EXPECT_EQ(world.findObject("HUD")->transform().child(0).gameObject().activeSelf(), looped)
            << (looped ? "looping: a random level follows" : "no level follows the last one");
    }
}
