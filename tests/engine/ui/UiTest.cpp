// The UI data model: slider bounds and fractions, image fill, colour gradients, and reading them from scenes.

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/RegisterUiClasses.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

/// A component that holds a gradient, as a health bar does.
class Tinted : public Component {
  public:
    Gradient _gradient;
};

// Gives each test a scene folder of its own and points Assets at it, so scenes can be written as
// JSON text and loaded like real ones.
struct UiTest : ::testing::Test {
    // The old root is saved in the initialiser list, before the body replaces it, so that the
    // destructor can put it back.
    UiTest() : previousRoot(Assets::root()) {
        Log::setTerminalEcho(false);
        registerUiClasses();
        // Registers the test's own component under the name that the scene texts use as its type,
        // with its gradient as a field that can be read.
        ClassBuilder<Tinted>("Tinted").field("_gradient", &Tinted::_gradient);
        // The process id in the name keeps test processes that run at the same time from
        // overwriting each other's scene file.
        root = fs::temp_directory_path() / ("stickrun-ui-" + std::to_string(::getpid()));
        fs::create_directories(root / "scenes");
        Assets::setRoot(root);
        Scenes::setBuildList({"Menu", "Level_1"});
    }
    ~UiTest() override {
        // The root is put back before the folder is removed, so Assets is not left pointing at a
        // deleted directory.
        Assets::setRoot(previousRoot);
        fs::remove_all(root);
    }
    // Overwrites Level_1.json with the given text as the content of its objects array, then adds
    // that scene to the world. The result is that of addScene, false for a malformed scene.
    bool Load(const std::string& objects) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before addScene reads the file.
        std::ofstream(root / "scenes" / "Level_1.json") << R"({"objects": [)" << objects << "]}";
        return Scenes::addScene("Level_1");
    }
    fs::path previousRoot, root;
    LogCapture log;
    World world;
};

} // namespace

TEST_F(UiTest, ASliderKeepsItsValueInsideItsBoundsAndReportsChanges) {
    // The actions start from a new slider and rely on its defaults, a range of 0 to 1 and a value
    // of 0. That is why raising the maximum to 4 after setting 1 reads as 0.25.
    struct Case {
        const char* name;
        std::function<void(Slider&)> act;
        float value, normalized;
        // Counts changes of the stored value, not calls. Below the minimum, raising the minimum to
        // 2 lifts the value from 0 to 2, which is one change; setting -3 is then clamped to 2 and
        // adds none. Lowering the maximum from 10 to 5 under a value of 8 counts as a second
        // change after the 8 itself.
        int changes;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"a value inside", [](Slider& s) { s.setMaxValue(10), s.setValue(4); }, 4, 0.4f, 1},
        {"above the maximum", [](Slider& s) { s.setMaxValue(10), s.setValue(12); }, 10, 1, 1},
        {"below the minimum", [](Slider& s) { s.setMaxValue(10), s.setMinValue(2), s.setValue(-3); }, 2, 0,
         1},
        {"a lowered maximum pulls the value down",
         [](Slider& s) { s.setMaxValue(10), s.setValue(8), s.setMaxValue(5); }, 5, 1, 2},
        {"a raised maximum keeps the value", [](Slider& s) { s.setValue(1), s.setMaxValue(4); }, 1, 0.25f, 1},
        {"whole numbers round", [](Slider& s) { s.wholeNumbers = true, s.setMaxValue(10), s.setValue(3.6f); },
         4, 0.4f, 1},
        {"a fraction sets the value",
         [](Slider& s) { s.setMinValue(-10), s.setMaxValue(10), s.setNormalizedValue(0.75f); }, 5, 0.75f, 1},
        {"equal bounds read 0 of the length", [](Slider& s) { s.setMaxValue(0); }, 0, 0, 0},
        {"the same value again is no change", [](Slider& s) { s.setValue(0.5f), s.setValue(0.5f); }, 0.5f,
         0.5f, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        Slider& s = world.createObject("bar").addComponent<Slider>();
        int changes = 0;
        // Subscribed before the action runs, so changes caused by moving a bound are counted as
        // well.
        s.valueChanged.subscribe([&](float) { ++changes; });
        c.act(s);
        EXPECT_FLOAT_EQ(s.value(), c.value) << c.name;
        // The fraction is (value - min) / (max - min): 5 between -10 and 10 gives 15/20, or 0.75.
        // With equal bounds that would divide by zero, and the slider must answer 0.
        EXPECT_FLOAT_EQ(s.normalizedValue(), c.normalized) << c.name;
        EXPECT_EQ(changes, c.changes) << c.name;
    }
}

TEST_F(UiTest, AGradientBlendsItsKeysAndHoldsItsEnds) {
    const glm::vec4 red(1, 0, 0, 1), yellow(1, 1, 0, 1), green(0, 1, 0, 0.5f);
    const Gradient g({{1.0f, green}, {0.2f, red}, {0.6f, yellow}}); // any order
    struct Case {
        float t;
        glm::vec4 color;
    };
    // Between two keys all four channels are blended linearly. 0.4 is halfway from red at 0.2 to
    // yellow at 0.6, so green is 0.5; 0.8 is halfway from yellow to the half transparent green at
    // 1, so alpha is 0.75. Times before the first key or after the last give that key's colour,
    // even at -1 and 3.
    const Case cases[] = {{-1, red},      {0, red},
                          {0.2f, red},    {0.4f, {1, 0.5f, 0, 1}},
                          {0.6f, yellow}, {0.8f, {0.5f, 1, 0, 0.75f}},
                          {1, green},     {3, green}};
    for (const Case& c : cases) {
        const glm::vec4 got = g.evaluate(c.t);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.color[i], 1e-5f) << "t " << c.t << " channel " << i;
    }
    EXPECT_EQ(Gradient().evaluate(0.3f), glm::vec4(1)) << "no keys: white";
    EXPECT_EQ(Gradient({{0.5f, red}}).evaluate(0.9f), red) << "one key: its colour everywhere";
}

// The setter clamps to 0..1 without complaint, unlike the scene reader, which refuses a fill
// amount out of range.
TEST_F(UiTest, AnImageFillStaysBetweenEmptyAndFull) {
    UiImage& image = world.createObject("fill").addComponent<UiImage>();
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.setFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.setFillAmount(-0.5f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
    EXPECT_TRUE(image.raycastTarget);
    image.setAlpha(0.25f);
    // setAlpha touches the alpha alone; the other channels keep their default white.
    EXPECT_EQ(image.color, glm::vec4(1, 1, 1, 0.25f));
}

// Loads one object with three components from scene text and checks the values through their
// public getters.
TEST_F(UiTest, ScenesWriteImagesSlidersAndGradientsByTheirFieldNames) {
    ASSERT_TRUE(Load(R"(
        {"name": "Bar", "components": [
            {"type": "Slider", "fields": {"value": 7, "minValue": 2, "maxValue": 12, "wholeNumbers": true}},
            {"type": "Image", "fields": {"color": "#ff000080", "fillAmount": 0.25, "raycastTarget": false}},
            {"type": "Tinted", "fields": {"_gradient": {"colorKeys": [{"time": 0, "color": "#ff0000"}, {"time": 1, "color": [0, 0, 1]}]}}}
        ]})"))
        << (log.entries().empty() ? "" : log.entries()[0].message);
    SceneObject* bar = world.findObject("Bar");
    ASSERT_NE(bar, nullptr);
    const Slider& s = *bar->getComponent<Slider>();
    // In the text the value 7 comes before the maximum of 12. It must arrive as 7 and not be cut
    // to the default maximum of 1 that holds before the bounds are read.
    EXPECT_EQ(s.value(), 7);
    // (7 - 2) / (12 - 2) is exactly 0.5.
    EXPECT_EQ(s.normalizedValue(), 0.5f);
    EXPECT_TRUE(s.wholeNumbers);
    const UiImage& image = *bar->getComponent<UiImage>();
    // The last two hex digits of the colour are its alpha: 80 is 128, so the alpha is 128/255,
    // about 0.502.
    EXPECT_NEAR(image.color.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(image.fillAmount(), 0.25f);
    EXPECT_FALSE(image.raycastTarget);
    // One key gives its colour as hex text and the other as three numbers, and both get an alpha
    // of 1. Halfway between red and blue is (0.5, 0, 0.5).
    EXPECT_EQ(bar->getComponent<Tinted>()->_gradient.evaluate(0.5f), glm::vec4(0.5f, 0, 0.5f, 1));
}

TEST_F(UiTest, MalformedUiFieldsAreErrorsNamingTheFileAndThePlace) {
    struct Case {
        const char* components;
        // Only a part of the message has to match. The first case includes the file name, the
        // others start further along the path to the field.
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {R"({"type": "Image", "fields": {"fillAmount": 2}})",
         "scenes/Level_1.json: objects[0].components[0].fields.fillAmount: expected a fill amount between 0 "
         "and 1, found 2"},
        {R"({"type": "Slider", "fields": {"maxValue": "full"}})",
         "objects[0].components[0].fields.maxValue: expected a number, found the text \"full\""},
        {R"({"type": "Tinted", "fields": {"_gradient": {"colorKeys": [{"time": 1.5, "color": "#ffffff"}]}}})",
         "fields._gradient.colorKeys[0].time: expected a time between 0 and 1"},
        {R"({"type": "Tinted", "fields": {"_gradient": {"keys": []}}})",
         "fields._gradient.keys: unknown field \"keys\" of a gradient"},
        {R"({"type": "Tinted", "fields": {"_gradient": [1, 2]}})", "fields._gradient: expected a gradient"},
        {R"({"type": "Tinted", "fields": {"_gradient": {"colorKeys": [{"time": 0, "color": "red"}]}}})",
         "fields._gradient.colorKeys[0].color:"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Emptied for each case, so a message from an earlier one can't satisfy this check.
        log.clear();
        EXPECT_FALSE(Load(std::string(R"({"name": "Bar", "components": [)") + c.components + "]}"));
        EXPECT_TRUE(log.contains(c.expected))
            << "expected \"" << c.expected
            << "\", got: " << (log.entries().empty() ? "(nothing)" : log.entries()[0].message);
        // One bad field rejects the scene as a whole: the object that holds it must not be left in
        // the world half built.
        EXPECT_EQ(world.findObject("Bar"), nullptr);
    }
}
