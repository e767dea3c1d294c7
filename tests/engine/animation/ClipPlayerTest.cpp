// Clips read from files, sampled between keys, played, looped, faded and driven by the controller.

#include "engine/animation/components/ClipPlayer.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/components/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh world holding Model > Body > Arm, with the player on Model, and a
// temporary asset folder with two clips. A test loads a clip by name through clip(), starts it on
// the player, steps time with frames() and reads the pose back from the transforms. The raw
// pointers refer to objects created in SetUp, so they are null before it runs.
struct ClipPlayerTest : ::testing::Test {
    fs::path root;
    World world;
    SceneObject* model = nullptr;
    Transform* arm = nullptr;
    ClipPlayer* player = nullptr;

    void SetUp() override {
        Log::setTerminalEcho(false);
        registerAnimationClasses();
        root = fs::temp_directory_path() / ("stickrun-clip-test-" + std::to_string(::getpid()));
        // The process id is the same for every test in one run, so the folder name repeats and
        // leftovers have to go first.
        fs::remove_all(root);
        fs::create_directories(root / "clips");
        Assets::setRoot(root);
        // Tests reuse the same clip names, so nothing loaded by an earlier test may answer for the
        // files written below.
        SettingsAssets::clearCache();
        // The arm swings 90 degrees about X and rises 1 m over 1 s; the body grows to twice its size.
        write("clips/Swing.json", R"({"class": "AnimationClip", "fields": {"loop": true, "tracks": [
            {"path": "Body/Arm", "position": [[0, 0, 0, 0], [1, 0, 1, 0]], "rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]},
            {"path": "Body", "scale": [[0, 1, 1, 1], [1, 2, 2, 2]]}]}})");
        // Both keys hold y = 4, so the clip gives 4 at any time, which makes it a fixed target for
        // fades. It lasts 0.5 s.
        write("clips/Wave.json", R"({"class": "AnimationClip", "fields": {"loop": false, "tracks": [
            {"path": "Body/Arm", "position": [[0, 0, 4, 0], [0.5, 0, 4, 0]]}]}})");
        model = &world.createObject("Model");
        SceneObject& body = world.createObject("Body", &model->transform());
        arm = &world.createObject("Arm", &body.transform()).transform();
        player = &model->addComponent<ClipPlayer>();
        player->playOnStart = false;
        // Without a fade, play() shows the new clip's own pose at once; the fade test passes its
        // time explicitly.
        player->crossfade = 0.0f;
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    // The name is the path under the root without ".json". A failed load leaves the reference
    // empty.
    AnimationClipRef clip(const std::string& name) {
        return AnimationClipRef{SettingsAssets::load<AnimationClip>(name), name};
    }
    // One frame is 0.05 s, so 20 frames make one second of play.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(0.05f);
    }
};

} // namespace

TEST_F(ClipPlayerTest, TracksInterpolateBetweenKeysAndClampOutsideThem) {
    auto swing = clip("clips/Swing");
    ASSERT_TRUE(swing);
    // Track 0 is the arm's, with position and rotation keys only; the scale keys are in the body's
    // track.
    const ClipTrack& track = swing->tracks[0];
    // clang-format off
    struct Case { float t; float y; float angleX; };
    const Case cases[] = {
        {-1.0f, 0.0f,  0.0f},   // before the first key: the first key
        { 0.0f, 0.0f,  0.0f},
        { 0.25f, 0.25f, 22.5f},
        { 0.5f, 0.5f, 45.0f},   // spherical: the halfway rotation is the halfway angle
        { 1.0f, 1.0f, 90.0f},
        { 3.0f, 1.0f, 90.0f},   // after the last key: the last key
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(track.positionAt(c.t)->y, c.y, 1e-5f);
        glm::quat q = *track.rotationAt(c.t);
        // A unit quaternion has w = cos(angle / 2): for 45 degrees w is about 0.924, acos gives
        // 22.5, doubled 45. The absolute value is there because q and -q are the same rotation,
        // and the clamp because rounding just above 1 would make acos return NaN.
        EXPECT_NEAR(glm::degrees(2.0f * std::acos(std::clamp(std::abs(q.w), 0.0f, 1.0f))), c.angleX, 1e-3f);
    }
    EXPECT_FALSE(track.scaleAt(0.5f)) << "a track without scale keys leaves the scale alone";
    EXPECT_FLOAT_EQ(swing->duration(), 1.0f);
}

TEST_F(ClipPlayerTest, RotationsTurnTheShorterWayRound) {
    ClipTrack track;
    track.rotation = {{0, {0, 170, 0}}, {1, {0, -170, 0}}}; // 20 degrees apart across 180
    glm::quat mid = *track.rotationAt(0.5f);
    // Halfway the yaw is 180 degrees, which turns +Z to -Z. Averaging the angles 170 and -170
    // would give yaw 0 and z = +1.
    glm::vec3 forward = mid * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f) << "through 180 degrees, not back through 0";
}

TEST_F(ClipPlayerTest, APlayingClipPosesItsObjectsLoopsAndRunsAtItsSpeed) {
    player->play(clip("clips/Swing"));
    EXPECT_NEAR(arm->localPosition().y, 0.0f, 1e-5f) << "the first pose is applied at once";
    frames(5); // 0.25 s
    EXPECT_NEAR(arm->localPosition().y, 0.25f, 1e-4f);
    EXPECT_NEAR(arm->parent()->localScale().x, 1.25f, 1e-4f);
    frames(20); // 1.25 s: wrapped around
    EXPECT_NEAR(arm->localPosition().y, 0.25f, 1e-4f);
    EXPECT_TRUE(player->isPlaying());
    player->speed = 2.0f;
    // Two frames are 0.1 s, doubled by the speed to 0.2 s, so the clip goes from 0.25 s to 0.45 s.
    frames(2); // 0.2 s of clip time
    EXPECT_NEAR(arm->localPosition().y, 0.45f, 1e-4f);
}

TEST_F(ClipPlayerTest, AClipThatDoesNotLoopHoldsItsLastPoseAndStops) {
    player->play(clip("clips/Wave"));
    // One second, twice the length of the clip.
    frames(20);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(arm->localPosition().y, 4.0f, 1e-5f);
}

TEST_F(ClipPlayerTest, ANewClipFadesInFromThePoseItMeets) {
    player->play(clip("clips/Swing"));
    frames(10); // the arm at 0.5 m
    player->play(clip("clips/Wave"), 0.5f);
    EXPECT_NEAR(arm->localPosition().y, 0.5f, 1e-4f) << "nothing jumps at the switch";
    frames(5); // half the fade: halfway from 0.5 to 4
    // 0.5 + 0.5 * (4 - 0.5) = 2.25. Had the old clip gone on moving under the fade, the arm would
    // start from 0.75 and reach 2.375.
    EXPECT_NEAR(arm->localPosition().y, 2.25f, 1e-3f);
    frames(5);
    EXPECT_NEAR(arm->localPosition().y, 4.0f, 1e-4f);
}

TEST_F(ClipPlayerTest, TheControllerKeepsAnIdlePlayerOnItsDefaultClipUntilSwitchedOff) {
    auto& animator = model->addComponent<Animator>();
    animator.defaultClip = clip("clips/Swing");
    frames(1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->current().name, "clips/Swing");
    player->play(clip("clips/Wave"));
    // 0.1 s is less than the clip's 0.5 s, so it is still playing when checked.
    frames(2);
    EXPECT_EQ(player->current().name, "clips/Wave") << "the controller never changes a playing clip";
    animator.setEnabled(false);
    player->setEnabled(false);
    glm::vec3 held = arm->localPosition();
    // 1.5 s outlasts the clip, so a controller still at work would have had time to bring the
    // default clip back and move the arm from 4 m.
    frames(30);
    EXPECT_EQ(arm->localPosition(), held) << "switched off, the pose is left to others";
}

TEST_F(ClipPlayerTest, BadClipFilesAndMissingObjectsAreReported) {
    // clang-format off
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        {R"({"class": "AnimationClip", "fields": {"tracks": [{"path": "Arm", "position": [[0, 1, 2]]}]}})",
         "clips/Bad.json: fields.tracks[0].position[0]: expected a key [time, x, y, z]"},
        {R"({"class": "AnimationClip", "fields": {"tracks": [{"path": "Arm", "rotation": [[1, 0, 0, 0], [0.5, 0, 0, 0]]}]}})",
         "rotation[1]: expected keys in time order, found 0.500000 s after 1.000000 s"},
        {R"({"class": "AnimationClip", "fields": {"tracks": [{"path": "Arm", "scale": [[-1, 1, 1, 1]]}]}})",
         "expected a key time of 0 s or more"},
        {R"({"class": "AnimationClip", "fields": {"tracks": [{"pathh": "Arm"}]}})",
         "unknown field"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case rewrites the same file, so the cache is emptied to make the load read the new
        // text.
        SettingsAssets::clearCache();
        write("clips/Bad.json", c.text);
        LogCapture log;
        EXPECT_EQ(SettingsAssets::load<AnimationClip>("clips/Bad"), nullptr);
        EXPECT_TRUE(log.contains(c.expected)) << (log.entries().empty() ? "" : log.entries()[0].message);
    }
    // The missing object comes first, so the arm moves only if skipping a track lets the later
    // ones through. The file itself is valid; the fault shows when the clip is played on this
    // model.
    write("clips/Elsewhere.json", R"({"class": "AnimationClip", "fields": {"tracks": [
        {"path": "Leg", "position": [[0, 0, 0, 0]]}, {"path": "Body/Arm", "position": [[0, 0, 3, 0]]}]}})");
    LogCapture log;
    player->play(clip("clips/Elsewhere"));
    EXPECT_TRUE(log.contains("animates \"Leg\", which \"Model\" does not hold; that track is skipped"));
    EXPECT_NEAR(arm->localPosition().y, 3.0f, 1e-5f) << "the other tracks still play";
}
