// Scenes write every animation, motion and lifetime component by its class name and its fields by theirs.

#include "AnimationFixture.h"

#include "engine/core/ClassRegistry.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"
#include "game/animation/CycledMover.h"
#include "game/animation/FadeAnimation.h"
#include "game/animation/FadeoutLifetimer.h"
#include "game/animation/MovementAnimation.h"
#include "game/animation/RotateAnimation.h"
#include "game/animation/Rotator.h"
#include "game/animation/ScaleAnimation.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Zemra;
namespace fs = std::filesystem;

namespace {

// Writes small scenes as JSON into a temporary assets folder, loads them through the scene loader
// and compares the resulting components with the values in the text. The constructor points the
// global assets root at that folder and the destructor puts the old root back, so a test can write
// Level_1.json and load it by name at once. One test reads back the settings of seven components
// on a single object and then asks the class registry for operations. The other loads one
// malformed component at a time and looks for the expected text in the log.
struct RegistrationTest : AnimationFixture {
    RegistrationTest() : previousRoot(engine::Assets::root()) {
        // The process id keeps two test processes running at the same time out of each other's
        // folder. Tests within one process share the name, which works because the destructor
        // removes the folder after each of them.
        root = fs::temp_directory_path() / ("stickrun-animation-scenes-" + std::to_string(::getpid()));
        fs::create_directories(root / "scenes");
        engine::Assets::setRoot(root);
        engine::Scenes::setBuildList({"Menu", "Level_1"});
    }
    ~RegistrationTest() override {
        // The root goes back before the folder is deleted, so the global setting doesn't point at
        // a folder that is gone.
        engine::Assets::setRoot(previousRoot);
        fs::remove_all(root);
    }
    bool Load(const std::string& objects) {
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // flushed and the file closed before addScene reads it. Opening it also truncates the
        // file, so a later call replaces the scene of the call before.
        std::ofstream(root / "scenes" / "Level_1.json") << R"({"objects": [)" << objects << "]}";
        return engine::Scenes::addScene("Level_1");
    }
    fs::path previousRoot, root;
};

} // namespace

// Fields with nearly the same name get different values, such as _to [1, 2] beside to 3, so
// reading one into the other fails the test. Enum settings are given both by name and, for
// RotateAnimation, by number.
TEST_F(RegistrationTest, EveryComponentReadsItsFieldsByName) {
    // An assertion, because the lines below dereference the objects and components without
    // checking them. On failure it prints the first log entry, which says why the load was
    // refused.
    ASSERT_TRUE(Load(R"(
      {"id": "lift", "name": "Lift"},
      {"name": "Door", "components": [
        {"type": "MovementAnimation", "fields": {"_to": [1, 2], "to": 3, "_duration": [0.1, 0.2], "duration": 0.7,
          "_delayBetweenCycles": [0.3, 0.4], "_startDelay": [0.5, 0.6], "delayBetweenCycles": 0.8, "startDelay": 0.9,
          "_isPong": true, "_isRelative": true, "_destroyOnFinish": true, "_ease": "OutBack", "_playMode": "PlayByScript",
          "isRandomnessSupported": true, "isAdvancedInfoVisible": false,
          "_axis": "Z", "_isFrom": true, "_endPoint": [4, 5, 6]}},
        {"type": "RotateAnimation", "fields": {"_axis": "X", "_isIncremental": true, "_playMode": 2}},
        {"type": "ScaleAnimation", "fields": {"_playMode": "PlayOnVisible"}},
        {"type": "FadeAnimation", "enabled": false},
        {"type": "Rotator", "fields": {"_speed": [10, 20], "speed": 30, "_randomizeSign": true, "_axis": "Y",
          "_updateType": "LateTick", "_useRigidbody": false, "speedFactor": 2, "isRandom": true}},
        {"type": "CycledMover", "enabled": false, "fields": {"_preDelay": 1, "_restTime": 2, "_appearTime": 0.5,
          "_amplitude": 3, "_ease": "InOutQuad", "_target": {"ref": "lift"}}},
        {"type": "FadeoutLifetimer", "fields": {"lifetime": [0, 0], "startFadeoutTime": 0.25}}
      ]})"))
        << (log.entries().empty() ? "" : log.entries()[0].message);
    engine::SceneObject& door = *world.findObject("Door");
    const auto& move = *door.getComponent<Animations::MovementAnimation>();
    EXPECT_EQ(move._to, glm::vec2(1, 2));
    EXPECT_EQ(move.to, 3);
    EXPECT_EQ(move._duration, glm::vec2(0.1f, 0.2f));
    EXPECT_EQ(move.duration, 0.7f);
    EXPECT_EQ(move._delayBetweenCycles, glm::vec2(0.3f, 0.4f));
    EXPECT_EQ(move._startDelay, glm::vec2(0.5f, 0.6f));
    EXPECT_EQ(move.delayBetweenCycles, 0.8f);
    EXPECT_EQ(move.startDelay, 0.9f);
    EXPECT_TRUE(move._isPong && move._isRelative && move._destroyOnFinish && move.isRandomnessSupported);
    EXPECT_FALSE(move.isAdvancedInfoVisible);
    EXPECT_EQ(move._ease, engine::Ease::OutBack);
    EXPECT_EQ(move._playMode, Animations::AnimationPlayMode::PlayByScript);
    EXPECT_EQ(move._axis, Common::Axis::Z);
    EXPECT_TRUE(move._isFrom);
    EXPECT_EQ(move._endPoint, glm::vec3(4, 5, 6));
    const auto& turn = *door.getComponent<Animations::RotateAnimation>();
    EXPECT_EQ(turn._axis, Common::Axis::X);
    EXPECT_TRUE(turn._isIncremental);
    // No frame has run yet, so the flag behind IsIncremental() has to be set while the scene is
    // being loaded.
    EXPECT_TRUE(turn.IsIncremental()) << "the flag follows the setting from creation on";
    // The scene gives the number 2: counted from 0 in PlayOnStart, PlayOnVisible, PlayByScript,
    // that is PlayByScript.
    EXPECT_EQ(turn._playMode, Animations::AnimationPlayMode::PlayByScript);
    EXPECT_EQ(door.getComponent<Animations::ScaleAnimation>()->_playMode,
              Animations::AnimationPlayMode::PlayOnVisible);
    EXPECT_FALSE(door.getComponent<Animations::FadeAnimation>()->enabled());
    const auto& rotator = *door.getComponent<Common::Rotator>();
    EXPECT_EQ(rotator._speed, glm::vec2(10, 20));
    EXPECT_EQ(rotator.speed, 30);
    EXPECT_TRUE(rotator._randomizeSign && rotator.isRandom);
    EXPECT_EQ(rotator._axis, Common::Axis::Y);
    EXPECT_EQ(rotator._updateType, Common::UpdateType::LateTick);
    EXPECT_EQ(rotator.speedFactor, 2);
    // The sign may be drawn too, so the magnitude is compared. The bounds also show what stays out
    // of the result: the fixed speed of 30 would exceed 20, and so would a draw of 15 multiplied
    // by the speedFactor of 2.
    EXPECT_GE(std::abs(rotator.CalculatedSpeed()), 10) << "drawn from the range at creation";
    EXPECT_LE(std::abs(rotator.CalculatedSpeed()), 20);
    const auto& mover = *door.getComponent<CycledMover>();
    EXPECT_EQ(mover._preDelay, 1);
    EXPECT_EQ(mover._restTime, 2);
    EXPECT_EQ(mover._appearTime, 0.5f);
    EXPECT_EQ(mover._amplitude, 3);
    EXPECT_EQ(mover._ease, engine::Ease::InOutQuad);
    // The scene refers to the object by its id "lift", while findObject looks it up by its name
    // "Lift". The reference ends up at the object's transform, not at the object.
    EXPECT_EQ(mover._target.get(), &world.findObject("Lift")->transform());
    const auto& timer = *door.getComponent<Common::FadeoutLifetimer>();
    EXPECT_EQ(timer.lifetime, glm::vec2(0, 0));
    EXPECT_EQ(timer.startFadeoutTime, 0.25f);

    // Event lists reach the playing operations by the base class's name.
    const engine::ClassInfo* info = engine::ClassRegistry::find("ScaleAnimation");
    ASSERT_NE(info, nullptr);
    for (const char* op : {"Play", "Restart", "Stop"})
        EXPECT_NE(engine::ClassRegistry::findOperation(*info, op), nullptr) << op;
    // The result of find is dereferenced unchecked here and below. Both classes are known to be
    // registered, since the scene above was loaded with them.
    EXPECT_NE(
        engine::ClassRegistry::findOperation(*engine::ClassRegistry::find("MovementAnimation"), "ToggleMode"),
        nullptr);
    EXPECT_NE(
        engine::ClassRegistry::findOperation(*engine::ClassRegistry::find("Rotator"), "RecalculateSpeed"),
        nullptr);
    // A class without a create function can be looked up but not placed in a scene. The last case
    // of the next test tries to load it and expects a refusal.
    EXPECT_EQ(engine::ClassRegistry::find("ZAnimation")->create, nullptr) << "abstract";
}

TEST_F(RegistrationTest, MalformedFieldsNameTheFileThePlaceAndWhatWasExpected) {
    struct Case {
        const char* component;
        // A part of the log message, not the whole. The first case spells out file, object index,
        // component index and field; the others hold just the part that differs.
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {R"({"type": "ScaleAnimation", "fields": {"_playMode": "OnClick"}})",
         "scenes/Level_1.json: objects[0].components[0].fields._playMode: expected one of PlayOnStart, "
         "PlayOnVisible, "
         "PlayByScript, found \"OnClick\""},
        {R"({"type": "Rotator", "fields": {"_axis": "W"}})",
         "fields._axis: expected one of X, Y, Z, found \"W\""},
        {R"({"type": "Rotator", "fields": {"_updateType": 7}})",
         "fields._updateType: expected one of FrameTick"},
        {R"({"type": "CycledMover", "fields": {"_ease": "outQuad"}})",
         "fields._ease: expected one of Linear"},
        {R"({"type": "MovementAnimation", "fields": {"_startDelay": 2}})",
         "fields._startDelay: expected an array of 2 numbers"},
        {R"({"type": "Lifetimer", "fields": {"lifeTime": [1, 1]}})",
         "fields.lifeTime: unknown field \"lifeTime\" of Lifetimer"},
        {R"({"type": "ZAnimation"})", "ZAnimation"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Without this, a message from an earlier case could satisfy the check below, and
        // entries()[0] would print the wrong one.
        log.clear();
        EXPECT_FALSE(Load(std::string(R"({"name": "Bad", "components": [)") + c.component + "]}"))
            << c.component;
        EXPECT_TRUE(log.contains(c.expected))
            << "expected \"" << c.expected
            << "\", got: " << (log.entries().empty() ? "(nothing)" : log.entries()[0].message);
        // The object itself is well formed and only its component is at fault, yet the refused
        // scene must leave neither in the world.
        EXPECT_EQ(world.findObject("Bad"), nullptr);
    }
}
