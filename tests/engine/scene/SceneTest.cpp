// Scene files, templates and settings assets: loading, references, overrides and every kind of
// malformed entry with the message a designer gets.

#include "engine/core/ClassRegistry.h"
#include "engine/core/EventList.h"
#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Registered with its names through EnumNames further down, so scene files write the value as
// text: "Angry" loads as Mood::Angry, while "Sad" is refused with the list of accepted names.
enum class Mood { Calm = 0, Angry = 1 };

// A plain struct read as a nested JSON object. It lists its own fields in describe, so it works
// both inside a component (Probe::_tuning) and inside a settings asset (TestSettings::tuning), and
// a misspelt key such as "sped" is reported with its full place, "_tuning.sped".
struct Tuning {
    float speed = 0;
    int count = 0;
    static void describe(Fields<Tuning>& f) {
        f.field("speed", &Tuning::speed).field("count", &Tuning::count);
    }
};

// The payload of resources/Hard.json. Its fields are registered by SettingsBuilder in SetUp, where
// the name "TestSettings" must match the "class" entry of the asset.
struct TestSettings {
    int maxPoints = 0;
    Tuning tuning;
};

// The creation hooks that ran, in order. It is a global that outlives each fixture, so SetUp
// empties it; otherwise one test would see the hooks of another.
std::vector<std::string> hooks;

// The component that the scenes in these tests create. Its fields cover the kinds of value a scene
// file can hold: numbers, text, vectors, a color, an enum, a list, a nested struct, references,
// asset names, a layer mask and an event list.
class Probe : public Component {
  public:
    float _speed = 0;
    int _count = 0;
    bool _flag = false;
    std::string _label;
    glm::vec3 _offset{0};
    glm::vec4 _tint{0};
    Mood _mood = Mood::Calm;
    std::vector<float> _steps;
    Tuning _tuning;
    // The next three fields can be given the same kind of {"ref": ...} entry, but each resolves by
    // its own type: to the object itself, to its transform, or to its Probe. An object without the
    // wanted component is an error.
    Ref<SceneObject> _target;
    Ref<Transform> _anchor;
    Ref<Probe> _buddy;
    TemplateRef _spawn;
    SettingsRef<TestSettings> _settings;
    LayerMask _mask;
    EventList _onPoke;
    // Not registered as a field, so a scene file cannot set it; it changes only when Poke runs.
    int pokes = 0;

    // Records "name:awake:buddy", with "-" when no buddy is set. For the big scene below, A gives
    // "A:awake:B" only if _buddy was already resolved when the hook ran.
    void awake() override {
        // References and fields are in place before any creation hook runs.
        hooks.push_back(gameObject().name() + ":awake:" + (_buddy ? _buddy->gameObject().name() : "-"));
    }
    // Registered as an operation, so an _onPoke entry can name it as text and invoke() can reach
    // it.
    void Poke() { ++pokes; }
};

} // namespace

// A specialization has to stand in a namespace that encloses engine, so the unnamed namespace is
// closed before it and opened again after. It must also come before the code that registers _mood,
// which needs these names.
template <> struct engine::EnumNames<Mood> {
    static std::vector<std::pair<const char*, Mood>> values() {
        return {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}};
    }
};

namespace {

// More than 255 bytes of text for one part of an asset name. It is a macro, not a constant,
// because the compiler joins only adjacent literals, and a Case needs the raw strings before and
// after it fused into one const char*.
#define LONG_PART                                                                                            \
    "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL" \
    "LLLLLL"                                                                                                 \
    "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL" \
    "LLLLLL"                                                                                                 \
    "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL" \
    "LLLLLL"

// Gives each test its own asset folder, registered classes and world. The Scenes calls are not
// handed the world, yet the tests look for their results in it, so the fixture must hold exactly
// the world that scenes load into.
struct SceneTest : ::testing::Test {
    fs::path root;
    void SetUp() override {
        Log::setTerminalEcho(false);
        hooks.clear();
        // The names given here are the keys that scene files use under "fields", and they appear
        // in the error messages. This runs before each test, so registering Probe again in the
        // same process has to work.
        ClassBuilder<Probe>("Probe")
            .field("_speed", &Probe::_speed)
            .field("_count", &Probe::_count)
            .field("_flag", &Probe::_flag)
            .field("_label", &Probe::_label)
            .field("_offset", &Probe::_offset)
            .field("_tint", &Probe::_tint)
            .field("_mood", &Probe::_mood)
            .field("_steps", &Probe::_steps)
            .field("_tuning", &Probe::_tuning)
            .field("_target", &Probe::_target)
            .field("_anchor", &Probe::_anchor)
            .field("_buddy", &Probe::_buddy)
            .field("_spawn", &Probe::_spawn)
            .field("_settings", &Probe::_settings)
            .field("_mask", &Probe::_mask)
            .field("_onPoke", &Probe::_onPoke)
            .operation("Poke", &Probe::Poke);
        SettingsBuilder<TestSettings>("TestSettings")
            .field("maxPoints", &TestSettings::maxPoints)
            .field("tuning", &TestSettings::tuning);
        // The process id keeps test processes that run side by side out of each other's files. The
        // folder is emptied first because a killed run may have left one behind under the same id.
        root = fs::temp_directory_path() / ("stickrun-scene-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        fs::create_directories(root / "resources");
        Assets::setRoot(root);
        // Tests in one process share the same root path and asset names, so a template or settings
        // asset cached by an earlier test could be served in place of the file written here.
        Template::clearCache();
        SettingsAssets::clearCache();
        // The reference "crate/Lid" starts at the id of the template's root and goes on by child
        // name. It must resolve within each instance. The _speed of 1 is the value that overrides
        // are later checked to leave alone.
        write("templates/Crate.json", R"({"root": {"id": "crate", "name": "Crate", "components": [
            {"type": "Probe", "fields": {"_speed": 1, "_anchor": {"ref": "crate/Lid"}}}],
            "children": [{"name": "Lid", "position": [0, 1, 0]}]}})");
        write("resources/Hard.json",
              R"({"class": "TestSettings", "fields": {"maxPoints": 7, "tuning": {"speed": 2.5}}})");
        // Only these two scenes may be loaded by name; the tests use names outside this list, such
        // as "Level_9", to see a refusal.
        write("build.json", R"({"scenes": ["MainMenu", "Level_1"]})");
        write("scenes/MainMenu.json", R"({"objects": []})");
    }
    // The world is a member, so it is still alive here and is destroyed only after the folder is
    // gone.
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next load reads it. The subfolder must exist already: a stream that fails to open
    // reports nothing here.
    void write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    World world;
};

} // namespace

TEST_F(SceneTest, ASceneLoadsFieldsReferencesTemplatesAndSettings) {
    // A refers to B, which comes later in the list, so references can only be resolved once all
    // objects exist. "b/Inner" also reaches an inactive child. In the overrides, the object ""
    // means the template's root and "Lid" a child by path.
    write("scenes/Level_1.json", R"({"objects": [
      {"id": "a", "name": "A", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "components": [
        {"type": "Probe", "fields": {
          "_speed": 4.5, "_count": 3, "_flag": true, "_label": "hi", "_offset": [1, 2, 3], "_tint": "#ff0000",
          "_mood": "Angry", "_steps": [1, 2], "_tuning": {"speed": 9, "count": 2},
          "_target": {"ref": "b"}, "_anchor": {"ref": "b/Inner"}, "_buddy": {"ref": "b"},
          "_spawn": "templates/Crate", "_settings": "resources/Hard", "_mask": ["Water"],
          "_onPoke": [{"target": {"ref": "b"}, "component": "Probe", "operation": "Poke"}]}}]},
      {"id": "b", "name": "B", "components": [{"type": "Probe"}], "children": [{"name": "Inner", "active": false}]},
      {"template": "templates/Crate", "id": "c", "name": "Big crate", "position": [0, 0, 5],
       "overrides": [{"object": "", "components": [{"type": "Probe", "fields": {"_count": 8}}]},
                     {"object": "Lid", "active": false}]}
    ]})");
    // Captures the log before loading, so that a failed load can print its first message instead
    // of just "false".
    LogCapture log;
    ASSERT_TRUE(Scenes::loadNow("Level_1")) << (log.entries().empty() ? "" : log.entries()[0].message);
    EXPECT_EQ(world.activeSceneName(), "Level_1");
    SceneObject* a = world.findObject("A");
    ASSERT_NE(a, nullptr);
    Probe& p = *a->getComponent<Probe>();
    EXPECT_EQ(a->layer(), 3);
    EXPECT_FLOAT_EQ(a->transform().position().z, 3);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_FLOAT_EQ(p._speed, 4.5f);
    EXPECT_EQ(p._count, 3);
    EXPECT_TRUE(p._flag);
    EXPECT_EQ(p._label, "hi");
    // "#ff0000" has no alpha digits, so alpha becomes 1; ff is 255 of 255, which gives 1 for red.
    EXPECT_EQ(p._tint, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(p._mood, Mood::Angry);
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(p._steps, (std::vector<float>{1, 2}));
    EXPECT_EQ(p._tuning.count, 2);
    EXPECT_EQ(p._target->name(), "B");
    EXPECT_EQ(p._anchor->gameObject().name(), "Inner");
    EXPECT_EQ(p._buddy->gameObject().name(), "B");
    EXPECT_EQ(p._settings->maxPoints, 7);
    EXPECT_FLOAT_EQ(p._settings->tuning.speed, 2.5f);
    // The file names the layer "Water" and the mask answers by number: Water is layer 4.
    EXPECT_TRUE(p._mask.contains(4));
    // Goes from the event entry through the reference to B, its Probe and the name "Poke", so the
    // count on B rises from 0 to 1.
    p._onPoke.invoke();
    EXPECT_EQ(p._buddy->pokes, 1);
    EXPECT_EQ(hooks.front(), "A:awake:B") << "references resolve before creation hooks";

    SceneObject* crate = world.findObject("Big crate");
    ASSERT_NE(crate, nullptr);
    // An override is merged field by field: _count becomes 8 while the fields it doesn't mention
    // keep what the template gave them.
    EXPECT_EQ(crate->getComponent<Probe>()->_count, 8);
    EXPECT_FLOAT_EQ(crate->getComponent<Probe>()->_speed, 1) << "the template's own value stays";
    EXPECT_EQ(crate->getComponent<Probe>()->_anchor->gameObject().name(), "Lid")
        << "references inside the template";
    EXPECT_FALSE(crate->transform().find("Lid")->gameObject().activeSelf());

    // Makes a second instance of the same template after the scene's own crate had its Lid
    // switched off. Had the override been written into the shared template, this Lid would be
    // inactive too.
    SceneObject* spawned = instantiate(p._spawn, glm::vec3(0, 0, 10));
    ASSERT_NE(spawned, nullptr);
    EXPECT_FLOAT_EQ(spawned->transform().position().z, 10);
    EXPECT_TRUE(spawned->transform().find("Lid")->gameObject().activeSelf())
        << "overrides belong to the instance";
}

TEST_F(SceneTest, LoadingReplacesTheSceneAndKeepsSurvivingObjects) {
    write("scenes/Level_1.json", R"({"objects": [{"name": "Keeper", "survives": true}, {"name": "Local"}]})");
    ASSERT_TRUE(Scenes::loadNow("Level_1"));
    // The first load makes one Keeper and one Local. The second removes that Local, leaves the old
    // Keeper and adds a new pair, which gives two Keepers and one Local.
    ASSERT_TRUE(Scenes::loadNow("Level_1"));
    // Counting waits for a full frame, so the result doesn't depend on whether removed objects
    // leave the list at once or during the frame.
    world.frame(1 / 60.0f);
    int keepers = 0, locals = 0;
    for (SceneObject* o : world.objects()) {
        keepers += o->name() == "Keeper";
        locals += o->name() == "Local";
    }
    EXPECT_EQ(keepers, 2) << "each load adds its own surviving object; the old one stays";
    EXPECT_EQ(locals, 1);
}

// Each case is a scene with one mistake and the text a designer must be shown. The load has to
// fail, log that text as an error and leave the world empty.
TEST_F(SceneTest, MalformedAssetsAreRefusedWithTheFilePlaceAndExpectation) {
    struct Case {
        // The large numbers are chosen to catch silent narrowing. 4294967297 is 2^32 + 1 and would
        // wrap to the valid layer 1, and 4294967296 would wrap to an empty mask. 1e39 fits a
        // double but not a float, whereas 1e400 fits neither, so the JSON reader itself refuses
        // it.
        const char* scene;
        // A part of the message, not all of it. Value errors give the place as a path such as
        // objects[0].layer, and syntax errors give line and column counted from 1: in the 1e400
        // case the number begins at column 69.
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {R"({"objects": [ {"name": "A",] })", "scenes/Level_1.json: line 1, column"},
        {R"({"objectz": []})", "scenes/Level_1.json: objectz: unknown entry"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "objects[0].colour: unknown entry of an object"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})", "objects[0].components[0].type: unknown component class \"Nope\""},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_sped": 1}}]}]})",
         "objects[0].components[0].fields._sped: unknown field \"_sped\" of Probe"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_speed": "fast"}}]}]})",
         "objects[0].components[0].fields._speed: expected a number, found the text \"fast\""},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_count": 1.5}}]}]})", "fields._count: expected a whole number"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_mood": "Sad"}}]}]})", "expected one of Calm, Angry, found \"Sad\""},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_offset": [1, 2]}}]}]})", "fields._offset: expected an array of 3 numbers"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_tuning": {"sped": 1}}}]}]})", "fields._tuning.sped: unknown field"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_target": {"ref": "ghost"}}}]}]})",
         "fields._target: the reference \"ghost\" names no object in this file"},
        {R"({"objects": [{"id": "x"}, {"components": [{"type": "Probe", "fields": {"_buddy": {"ref": "x"}}}]}]})",
         "fields._buddy: the object \"Object\" has no Probe"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_spawn": "../../etc/passwd"}}]}]})",
         "steps outside its folder"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_spawn": "/etc/passwd"}}]}]})", "is absolute"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_spawn": "templates/Missing"}}]}]})",
         "templates/Missing.json: cannot be read"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_settings": "resources/Missing"}}]}]})",
         "resources/Missing.json: cannot be read"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_mask": ["Nowhere"]}}]}]})", "unknown layer \"Nowhere\""},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_onPoke": [{"target": {"ref": "q"}, "component": "Probe", "operation": "Shout"}]}}]}]})",
         "fields._onPoke[0]: Probe has no operation \"Shout\""},
        {R"({"objects": [{"id": "d"}, {"id": "d"}]})", "objects[1].id: the id \"d\" is used twice"},
        {R"({"objects": [{"template": "templates/Crate", "overrides": [{"object": "Handle"}]}]})",
         "overrides[0].object: the template \"templates/Crate\" has no object at \"Handle\""},
        {R"({"objects": [{"layer": 40}]})", "objects[0].layer: expected a layer name or a number 0..31"},
        // numbers beyond their type's range
        {R"({"objects": [{"layer": 4294967297}]})", "objects[0].layer: expected a layer name or a number 0..31"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_count": 4294967297}}]}]})",
         "fields._count: expected a whole number from -2147483648 to 2147483647, found the number 4294967297"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_count": 1e18}}]}]})", "fields._count: expected a whole number from"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_speed": 1e39}}]}]})",
         "fields._speed: expected a number within the range of a float"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_offset": [0, 3e38, 1e39]}}]}]})",
         "fields._offset: expected a number within the range of a float (about ±3.4e38), found the number 1e+39 at [2]"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_speed": 1e400}}]}]})",
         "scenes/Level_1.json: line 1, column 69: the number 1e400 is beyond the range of numbers"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_mask": 4294967296}}]}]})", "fields._mask: expected a whole number from -1 to 4294967295"},
        // names that are no asset names
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_spawn": "templates/A\u0000B"}}]}]})",
         "asset name \"templates/A\\u0000B\" has a character that names may not hold"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_spawn": "templates/)" LONG_PART R"("}}]}]})",
         "has a part longer than 255 bytes"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"_spawn": "out/Beside"}}]}]})",
         "asset name \"out/Beside\" resolves outside the assets folder"},
        // templates that hold themselves, or each other many times
        {R"({"objects": [{"template": "templates/Loop"}]})",
         "the template \"templates/Loop\" includes itself (templates/Loop > templates/Loop)"},
        {R"({"objects": [{"template": "templates/Twice0"}]})", "more than 10000 template instances in one load"},
    };
    // clang-format on
    // A folder beside assets/ whose name starts with the assets folder's name, reached by a link.
    const fs::path beside = root.string() + "-x";
    // Comparing paths as plain text would accept this folder, since its name begins with the whole
    // root path. The check has to follow the link and compare whole folder names.
    fs::create_directories(beside);
    // A sound template, so its place is the only reason to refuse it.
    std::ofstream(beside / "Beside.json") << R"({"root": {"name": "Outside"}})";
    fs::create_directory_symlink(beside, root / "out");
    write("templates/Loop.json",
          R"({"root": {"name": "Loop", "children": [{"name": "Fine"}, {"template": "templates/Loop"}]}})");
    // Twice0 holds Twice1 two times, and so on down to the leaf Twice19. No template includes
    // itself, yet a full expansion would make 2^20 - 1 = 1048575 instances, so only the limit of
    // 10000 stops it.
    for (int i = 0; i < 20; ++i)
        write("templates/Twice" + std::to_string(i) + ".json",
              i == 19 ? R"({"root": {"name": "Leaf"}})"
                      : R"({"root": {"children": [{"template": "templates/Twice)" + std::to_string(i + 1) +
                            R"("}, {"template": "templates/Twice)" + std::to_string(i + 1) + R"("}]}})");
    for (const Case& c : cases) {
        write("scenes/Level_1.json", c.scene);
        // A new capture for each case, so a message from an earlier case cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(Scenes::addScene("Level_1")) << c.scene;
        bool found = false;
        // Looks through every error, since the expected one need not be the first.
        for (const auto& e : log.of(LogLevel::Error))
            found |= e.message.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected \"" << c.expected << "\" for " << c.scene
                           << "\ngot: " << (log.entries().empty() ? "(nothing)" : log.entries()[0].message);
        // Runs a frame before looking, so objects that are removed during a frame are gone. The
        // world must be empty here for the next case to mean anything as well.
        world.frame(1 / 60.0f);
        EXPECT_TRUE(world.objects().empty()) << "a failed load leaves nothing behind: " << c.scene;
    }
    // This folder lies beside the root, so TearDown would not remove it; deleting the root removes
    // only the link.
    fs::remove_all(beside);
}

TEST_F(SceneTest, JsonNestedTooDeepIsRefusedBeforeAnythingWalksIt) {
    // An override entry a million levels deep: refused by the reader, not by a stack overflow.
    const std::string scene = R"({"objects": [{"template": "templates/Crate", "overrides": [)" +
                              std::string(1000000, '[') + std::string(1000000, ']') + "]}]}";
    write("scenes/Level_1.json", scene);
    LogCapture log;
    EXPECT_FALSE(Scenes::addScene("Level_1"));
    // The column follows from the depth. The scene's own text opens four levels, and the run of
    // brackets starts at column 60 with level 5. Level 200 is then at column 255, and the bracket
    // at column 256 is the first one too deep.
    EXPECT_TRUE(
        log.contains("scenes/Level_1.json: line 1, column 256: arrays and objects nest deeper than 200"))
        << (log.entries().empty() ? "(nothing)" : log.entries()[0].message);
}

// Unlike a scene, which logs its errors and returns false, a bad build list throws an AssetError
// whose text names the file and the entry.
TEST_F(SceneTest, BadBuildListsNameTheFileAndTheEntry) {
    struct Case {
        // A std::string, because some lists are put together at run time. The one with 500
        // brackets fails at column 211: the list itself opens two levels, the run starts at column
        // 13, and level 201 comes 198 columns later.
        std::string list;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {R"({"scenes": ["MainMenu", "../../etc/passwd"]})", "build.json: scenes[1]: expected a scene name without \"/\", found \"../../etc/passwd\""},
        {R"({"scenes": [".."]})", "build.json: scenes[0]: asset name \"scenes/..\" steps outside its folder"},
        {R"({"scenes": ["a\u0000b"]})", "build.json: scenes[0]: asset name \"scenes/a\\u0000b\" has a character that names may not hold"},
        {R"({"scenes": [")" + std::string(300, 'L') + R"("]})", "build.json: scenes[0]: asset name \"scenes/LLL"},
        {R"({"scenes": ["MainMenu", 1e400]})", "build.json: line 1, column 25: the number 1e400 is beyond"},
        {R"({"scenes": [)" + std::string(500, '[') + "]}", "build.json: line 1, column 211: arrays and objects nest deeper"},
    };
    // clang-format on
    for (const Case& c : cases) {
        write("build.json", c.list);
        try {
            // Must throw. ADD_FAILURE records the miss without leaving the loop, so the remaining
            // cases still run, and an exception of another type would fail the test.
            Scenes::loadBuildList();
            ADD_FAILURE() << "accepted " << c.list;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(SceneTest, SceneNamesOutsideTheBuildListAreRefusedBeforeAnythingChanges) {
    write("scenes/Level_1.json", R"({"objects": [{"name": "Stay"}]})");
    ASSERT_TRUE(Scenes::loadNow("Level_1"));
    LogCapture log;
    // Neither name is in the list, one asked for through the delayed request and one through the
    // immediate load. Each logs its refusal once, which makes the count of 2 below.
    EXPECT_FALSE(Scenes::requestLoad("../Level_1"));
    EXPECT_FALSE(Scenes::loadNow("Level_9"));
    // A request is carried out by a frame, so one that had been queued despite the refusal would
    // replace "Stay" here.
    world.frame(1 / 60.0f);
    EXPECT_NE(world.findObject("Stay"), nullptr);
    EXPECT_EQ(log.count("is not in the build list"), 2);
}

TEST_F(SceneTest, SettingsAssetsLoadOnceAndReportBadEntries) {
    auto a = SettingsAssets::load<TestSettings>("resources/Hard");
    auto b = SettingsAssets::load<TestSettings>("resources/Hard");
    // The same address shows that both loads share one cached object instead of reading the file
    // twice.
    EXPECT_EQ(a.get(), b.get());
    write("resources/Broken.json", R"({"class": "TestSettings", "fields": {"maxPoints": "many"}})");
    LogCapture log;
    // A settings asset with a bad entry gives null and logs the place; no half-filled settings
    // object is handed out.
    EXPECT_EQ(SettingsAssets::load<TestSettings>("resources/Broken"), nullptr);
    EXPECT_TRUE(log.contains("resources/Broken.json: fields.maxPoints: expected a whole number"))
        << log.entries()[0].message;
}

TEST_F(SceneTest, OneLoadAtATimeAndEveryLoadRestoresTheClock) {
    write("scenes/Level_1.json", R"({"objects": [{"name": "L1"}]})");
    // Both values differ from the defaults of 1 and 0.02, so the checks after the load can tell
    // that it reset them.
    world.clock().timeScale = 0.2f;
    world.clock().physicsStep = 0.004f;
    LogCapture log;
    EXPECT_TRUE(Scenes::requestLoad("Level_1"));
    // The second request is refused rather than replacing the first, so Level_1 is the scene that
    // the next frame loads.
    EXPECT_FALSE(Scenes::requestLoad("MainMenu"));
    EXPECT_EQ(log.count("already pending"), 1);
    world.frame(1 / 60.0f);
    EXPECT_EQ(world.activeSceneName(), "Level_1");
    EXPECT_EQ(world.clock().timeScale, 1.0f);
    EXPECT_EQ(world.clock().physicsStep, 0.02f);
    EXPECT_TRUE(Scenes::requestLoad("MainMenu")) << "the next frame takes a new request";
}

TEST_F(SceneTest, ACheckReadsTheSceneRunsNoHookAndKeepsNothing) {
    write("scenes/Level_1.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    EXPECT_TRUE(Scenes::check("Level_1").empty());
    // Two mistakes in separate objects: the check must go on after the first and return both,
    // where a good scene returns an empty list.
    write("scenes/Level_1.json", R"({"objects": [{"name": "A", "colour": 1}, {"layer": "Nowhere"}]})");
    const auto errors = Scenes::check("Level_1");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("scenes/Level_1.json: objects[0].colour: unknown entry"), std::string::npos)
        << errors[0];
    // The first check read a sound scene with a Probe, whose awake would have added an entry had
    // the component been brought to life in the world.
    EXPECT_TRUE(hooks.empty()) << "no hook ran";
    world.frame(1 / 60.0f);
    EXPECT_TRUE(world.objects().empty());
}
