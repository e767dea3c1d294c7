// Tween presets on transforms, the feedback punches and shakes, and the project-wide tween settings.

#include "AnimationFixture.h"

#include "engine/scene/Assets.h"
#include "game/animation/Presets.h"
#include "game/animation/TweenSettings.h"
#include "game/animation/TweenSugar.h"

#include <filesystem>
#include <fstream>
#include <memory>

using namespace Zemra;
using engine::Ease;
using engine::Transform;

namespace {

// Every test starts with freshly built settings instead of whatever the asset holds, and drops
// them at the end so that values tuned by one test do not reach the next.
struct PresetsTest : AnimationFixture {
    PresetsTest() {
        Animations::TweenSettings::InjectInstance(std::make_shared<Animations::TweenSettings>());
    }
    ~PresetsTest() override { Animations::TweenSettings::InjectInstance(nullptr); }
    Transform& Object(const char* name, Transform* parent = nullptr) {
        return world.createObject(name, parent).transform();
    }
};

/// A value of the target at a time after the preset started.
struct Sample {
    // Frames of 1/60 s since the preset began. They must rise within a case, because the loop runs
    // only the difference from the sample before.
    int frame;
    glm::vec3 expected;
};

} // namespace

TEST_F(PresetsTest, MoveAndScaleFollowTheirValuesOverTime) {
    struct Case {
        const char* name;
        std::function<engine::TweenHandle(Transform&)> play;
        // The getter to compare with. It also decides which setter applies the start value:
        // position for the moves, local scale for the others.
        glm::vec3 (Transform::*read)() const;
        glm::vec3 start;
        std::vector<Sample> samples;
    };
    AnimationSettings::Move relativeMove; // relative by default
    // From (1, 0, 2) the relative move ends at (1, 0, 12) and is at (1, 0, 7) halfway. The
    // absolute one ends at (0, 0, 10), so its halfway point is (0.5, 0, 6).
    relativeMove.to = {0, 0, 10};
    AnimationSettings::Move absoluteMove = relativeMove;
    absoluteMove.isRelative = false;
    AnimationSettings::Scale defaultScale;
    AnimationSettings::Scale growBy = defaultScale;
    // The default target of 1 is now added to each axis, taking (1, 2, 3) to (2, 3, 4).
    // Multiplying by it would have changed nothing, so the case tells the two apart.
    growBy.isRelative = true;
    AnimationSettings::Move eased = absoluteMove;
    // InQuad squares the time: halfway through it has covered a quarter of the distance, 2.5 of
    // 10.
    eased.ease = Ease::InQuad;
    // clang-format off
    const std::vector<Case> cases = {
        {"relative move adds to the start",
         [&](Transform& t) { return relativeMove.Play(t); },
         &Transform::position,
         {1, 0, 2},
         {{30, {1, 0, 7}}, {60, {1, 0, 12}}, {90, {1, 0, 12}}}},
        {"absolute move reaches the point",
         [&](Transform& t) { return absoluteMove.Play(t); },
         &Transform::position,
         {1, 0, 2},
         {{30, {0.5f, 0, 6}}, {60, {0, 0, 10}}}},
        {"the ease shapes the way",
         [&](Transform& t) { return eased.Play(t); },
         &Transform::position,
         {0, 0, 0},
         {{30, {0, 0, 2.5f}}, {60, {0, 0, 10}}}},
        {"default scale goes to 1 in a second, linearly",
         [&](Transform& t) { return defaultScale.Play(t); },
         &Transform::localScale,
         {3, 3, 3},
         {{15, {2.5f, 2.5f, 2.5f}}, {30, {2, 2, 2}}, {60, {1, 1, 1}}}},
        {"relative scale adds 1 to each axis",
         [&](Transform& t) { return growBy.Play(t); },
         &Transform::localScale,
         {1, 2, 3},
         {{30, {1.5f, 2.5f, 3.5f}}, {60, {2, 3, 4}}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Object(c.name);
        if (c.read == &Transform::position)
            t.setPosition(c.start);
        else
            t.setLocalScale(c.start);
        EXPECT_TRUE(c.play(t).isPlaying());
        int at = 0;
        for (const Sample& s : c.samples) {
            Frames(s.frame - at);
            at = s.frame;
            EXPECT_TRUE(Near((t.*c.read)(), s.expected)) << "frame " << s.frame;
        }
    }
}

TEST_F(PresetsTest, RotationTurnsTheWorldOrTheLocalRotationAndAddsWhenRelative) {
    Transform& parent = Object("parent");
    // The parent's turn makes world and local rotation differ. A child with no rotation of its own
    // already faces 90 degrees in the world, while a local 90 adds up to 180.
    parent.setEulerAngles({0, 90, 0});
    Transform& world90 = Object("world", &parent);
    Transform& local90 = Object("local", &parent);
    Transform& plus90 = Object("relative", &parent);
    AnimationSettings::Rotation r;
    r.to = {0, 90, 0};
    r.Play(world90);
    AnimationSettings::Rotation local = r;
    local.isLocal = true;
    local.Play(local90);
    // The start rotation is set before the preset plays, since a relative turn adds to what it
    // finds: 30 plus 45 gives the 75 checked below.
    plus90.setLocalEulerAngles({0, 0, 30});
    AnimationSettings::Rotation relative = local;
    relative.isRelative = true;
    relative.to = {0, 0, 45};
    relative.Play(plus90);
    Frames(30);
    EXPECT_NEAR(local90.localEulerAngles().y, 45.0f, 0.05f) << "halfway, linearly";
    // This makes 61 frames, one past the full second, so the final checks read the finished
    // rotation.
    Frames(31);
    EXPECT_TRUE(Near(world90.forward(), {1, 0, 0})) << "already there in world space: it stays";
    EXPECT_TRUE(Near(local90.forward(), {0, 0, -1})) << "local 90 under a parent turned by 90";
    EXPECT_TRUE(Near(plus90.localEulerAngles(), {0, 0, 75}, 0.01f));
}

TEST_F(PresetsTest, AJumpPeaksAtItsHeightHalfwayAndLandsOnItsPoint) {
    struct Case {
        const char* name;
        // isRelative chooses the space here, the parent's or the world's, and does not make the
        // point an offset. toIsZero replaces the point by the origin of that space. relativeFlag
        // is the test's own and marks the handle relative after Play.
        bool isRelative, toIsZero, relativeFlag;
        glm::vec3 to, startLocal;
        glm::vec3 apex, landing; // in the space that the jump moves
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"hop in place at the parent's origin",
         true,
         true,
         false,
         {9, 9, 9},
         {0, 0, 0},
         {0, 2, 0},
         {0, 0, 0}},
        {"to the world origin", false, true, false, {9, 9, 9}, {1, 0, 0}, {3, 2, 0}, {0, 0, 0}},
        {"local point", true, false, false, {0, 0, 4}, {0, 0, 0}, {0, 2, 2}, {0, 0, 4}},
        {"marked relative by the caller: an offset from the start",
         true,
         false,
         true,
         {0, 0, 4},
         {1, 0, 1},
         {1, 2, 3},
         {1, 0, 5}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = Object("parent");
        // With the parent at x = 5, local and world positions cannot be mistaken for each other.
        // In "to the world origin" the jumper starts at world x = 6, so its apex lies at x = 3.
        parent.setPosition({5, 0, 0});
        Transform& t = Object("jumper", &parent);
        t.setLocalPosition(c.startLocal);
        AnimationSettings::Jump jump;
        // The cases with toIsZero pass (9, 9, 9) here, a point that would show up at once in the
        // landing if it were not ignored.
        jump.to = c.to;
        jump.height = 2;
        jump.isRelative = c.isRelative;
        jump.toIsZero = c.toIsZero;
        engine::TweenHandle h = jump.Play(t);
        // Set before the first frame runs, so the jump has not moved yet. The point then counts
        // from the start: (1, 0, 1) plus (0, 0, 4) lands on (1, 0, 5).
        if (c.relativeFlag) h.setRelative();
        auto where = [&] { return c.isRelative ? t.localPosition() : t.position(); };
        Frames(30);
        EXPECT_TRUE(Near(where(), c.apex));
        Frames(31);
        // Tighter than the default tolerance used for the apex: the landing must hit its point and
        // not just come near it.
        EXPECT_TRUE(Near(where(), c.landing, 1e-5f));
        world.destroy(parent.gameObject());
    }
}

TEST_F(PresetsTest, PunchesSwingWithTheirVibratoAndSettleExactlyOnTheStartScale) {
    struct Case {
        const char* name;
        engine::TweenHandle (*punch)(Transform&);
        float duration;
        int vibrato;
    };
    const Case cases[] = {{"UI", &Utilities::TweenSugar::PunchUI, 0.3f, 8},
                          {"gameplay", &Utilities::TweenSugar::PunchGameplay, 0.2f, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Object(c.name);
        t.setLocalScale({2, 2, 2});
        engine::TweenHandle h = c.punch(t);
        EXPECT_FLOAT_EQ(h.duration(), c.duration);
        int signChanges = 0;
        float previous = 0, largest = 0;
        // The steps must be far shorter than a swing, or sign changes would be missed. The UI
        // punch gets about 600 steps for 16 half swings, the gameplay punch about 400 for 20.
        const float dt = 0.0005f;
        // The loop ends just before the punch does, so only the swinging part is sampled. The
        // three normal frames after it last 0.05 s and carry the punch over its end.
        for (int i = 0; i * dt < c.duration - dt; ++i) {
            world.frame(dt);
            float offset = t.localScale().x - 2;
            // Offsets of exactly 0 are skipped and the last non-zero one is kept, so a sample that
            // falls on the start scale neither hides a crossing nor counts it twice.
            if (previous != 0 && offset != 0 && (offset > 0) != (previous > 0)) ++signChanges;
            if (offset != 0) previous = offset;
            largest = std::max(largest, std::abs(offset));
        }
        // A vibrato of 8 gives 16 half swings with 15 crossings between them; a vibrato of 10
        // gives 19.
        EXPECT_EQ(signChanges, 2 * c.vibrato - 1) << "full swings both ways (elasticity 1)";
        EXPECT_NEAR(largest, 0.2f, 0.01f) << "amplitude";
        Frames(3);
        // Compared without a tolerance, because a small leftover would add up on an object that is
        // punched again and again.
        EXPECT_EQ(t.localScale(), glm::vec3(2)) << "back exactly where it was";
        EXPECT_FALSE(h.isActive());
    }
}

TEST_F(PresetsTest, ShortcutsReadTheSettingsOnEveryCall) {
    Transform& t = Object("label");
    auto tuned = std::make_shared<Animations::TweenSettings>();
    tuned->GameplayShake.duration = 0.5f;
    tuned->GameplayShake.amplitude = 1.0f;
    tuned->GameplayShake.vibrato = 10;
    tuned->GameplayShake.randomness = 90;
    tuned->UIPunch.duration = 0.7f;
    // This replaces the settings that the fixture injected. The shortcuts below must pick up the
    // new values without being told.
    Animations::TweenSettings::InjectInstance(tuned);
    // This punch is still running during the shake below. It works on the scale and the shake on
    // the position, so the measured distances are the shake's alone.
    EXPECT_FLOAT_EQ(Utilities::TweenSugar::PunchUI(t).duration(), 0.7f);

    t.setLocalPosition({0, 1, 0});
    engine::TweenHandle shake = Utilities::TweenSugar::ShakeGameplay(t);
    EXPECT_FLOAT_EQ(shake.duration(), 0.5f);
    float largest = 0;
    // 20 frames are 0.333 s, so all the samples fall inside the shake of 0.5 s. The 15 frames that
    // follow take it past its end.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        largest = std::max(largest, glm::length(t.localPosition() - glm::vec3(0, 1, 0)));
    }
    EXPECT_GT(largest, 0.2f);
    EXPECT_LE(largest, 1.0f + 1e-4f) << "never further than its strength";
    Frames(15);
    EXPECT_EQ(t.localPosition(), glm::vec3(0, 1, 0)) << "a shake ends where it began";

    // Built directly and never injected, so it shows the defaults in the code and not the tuned
    // values above.
    Animations::TweenSettings fresh;
    EXPECT_EQ(fresh.UIShake.duration, 0.0f) << "shakes come only from the asset";
    EXPECT_EQ(fresh.GameplayPunch.ease, Ease::OutQuad);
    EXPECT_EQ(fresh.UIPunch.ease, Ease::InOutSine);
    EXPECT_EQ(fresh.UIPunch.elasticity, 1.0f);
}

TEST_F(PresetsTest, AMissingOrMalformedSettingsAssetIsReportedAndThePunchesKeepTheirDefaults) {
    // The asset root is shared by the whole program, so it is kept here and put back at the end
    // for the tests that follow.
    const auto previous = engine::Assets::root();
    const auto root = std::filesystem::temp_directory_path() / "stickrun-presets-settings";
    // An earlier run that was cut short may have left its folder behind, and a settings file in it
    // would spoil the case of the missing asset.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "resources");
    engine::Assets::setRoot(root);
    engine::SettingsAssets::clearCache();
    // Dropping the injected instance makes the next shortcut look for the asset. The new root and
    // the empty cache are already in place, so it finds neither the real file nor an old copy.
    Animations::TweenSettings::InjectInstance(nullptr);
    Transform& t = Object("piece");
    EXPECT_FLOAT_EQ(Utilities::TweenSugar::PunchGameplay(t).duration(), 0.2f);
    // The second call falls back to the same default without another report, which the count below
    // checks.
    EXPECT_FLOAT_EQ(Utilities::TweenSugar::PunchGameplay(t).duration(), 0.2f);
    EXPECT_EQ(log.count("resources/TweenSettings"), 1) << "said once";

    log.clear();
    // The instance that stood in for the missing file is dropped too; otherwise the punch would go
    // on using it and never read the file written next.
    Animations::TweenSettings::InjectInstance(nullptr);
    std::ofstream(root / "resources" / "TweenSettings.json")
        << R"({"class": "TweenSettings", "fields": {"UIPunch": {"vibrato": 2.5}, "UIShake": {"ease": "Wobbly"}}})";
    EXPECT_FLOAT_EQ(Utilities::TweenSugar::PunchUI(t).duration(), 0.3f);
    // Both bad fields are gathered in one error entry, so the first does not hide the second. The
    // two checks below search the same message.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(
        Errors()[0].find("resources/TweenSettings.json: fields.UIPunch.vibrato: expected a whole number"),
        std::string::npos)
        << Errors()[0];
    EXPECT_NE(Errors()[0].find("fields.UIShake.ease: expected one of Linear"), std::string::npos)
        << Errors()[0];
    engine::Assets::setRoot(previous);
    engine::SettingsAssets::clearCache();
    std::filesystem::remove_all(root);
}

TEST_F(PresetsTest, TheShippedSettingsAndPresetRecordsReadFromAssets) {
    engine::SettingsAssets::clearCache();
    // The pointer cast is unchecked. It holds because the type asked for in the same call is the
    // one that is cast to.
    auto shipped = std::static_pointer_cast<Animations::TweenSettings>(
        engine::SettingsAssets::loadOrThrow("resources/TweenSettings", typeid(Animations::TweenSettings)));
    EXPECT_FLOAT_EQ(shipped->UIPunch.duration, 0.3f);
    EXPECT_EQ(shipped->UIPunch.vibrato, 8);
    EXPECT_EQ(shipped->UIPunch.ease, Ease::InOutSine);
    // The shake values are only required to be positive, so the asset can be tuned without
    // touching this test. A shake left at its defaults would have a duration of 0 and fail.
    EXPECT_GT(shipped->GameplayShake.duration, 0.0f);
    EXPECT_GT(shipped->UIShake.vibrato, 0);

    // The smallest context that readValue accepts: lookups resolve to nothing, and errors are
    // collected with their place instead of ending the read.
    struct NullContext : engine::ReadContext {
        void resolveObject(const engine::Json&, std::function<std::string(engine::SceneObject*)>) override {}
        std::shared_ptr<void> settingsAsset(const std::string&, std::type_index) override { return nullptr; }
        std::shared_ptr<const engine::Template> templateAsset(const std::string&) override { return nullptr; }
        std::string assetPath(const std::string& n) override { return n; }
        void error(const std::string& m) override { errors.push_back(place() + ": " + m); }
        std::vector<std::string> errors;
    } ctx;
    AnimationSettings::Jump jump;
    engine::readValue(
        engine::Json::parse(R"({"to": [0, 1, 2], "height": 3, "ease": "OutQuad", "toIsZero": true})"), jump,
        ctx);
    // The same context serves the second read as well, so the list must be empty here for the
    // count of two further down to belong to the rotation alone.
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_EQ(jump.to, glm::vec3(0, 1, 2));
    EXPECT_EQ(jump.ease, Ease::OutQuad);
    EXPECT_TRUE(jump.toIsZero);
    EXPECT_TRUE(jump.isRelative) << "left out: the default stays";

    AnimationSettings::Rotation rotation;
    // Two faults in one record: an ease name that does not exist, and a number where a truth value
    // belongs. Both must be reported, in this order, and 1 is not taken for true.
    engine::readValue(engine::Json::parse(R"({"ease": "Springy", "isLocal": 1})"), rotation, ctx);
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_NE(ctx.errors[0].find("ease: expected one of Linear, InSine"), std::string::npos) << ctx.errors[0];
    EXPECT_NE(ctx.errors[0].find("found \"Springy\""), std::string::npos) << ctx.errors[0];
    EXPECT_NE(ctx.errors[1].find("isLocal: expected true or false"), std::string::npos) << ctx.errors[1];
}
