// Camera control from the game: shakes and their decay, which camera takes over on the run and on a
// win, the zoom, and the effects at the end of a level.

#include "PlayerRig.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/cameras/CameraAngleSlider.h"

#include "engine/core/ClassRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "game/cameras/CameraAutoFollow.h"
#include "game/cameras/CameraMark.h"
#include "game/cameras/CameraZoom.h"
#include "game/cameras/DestroyOnPostgame.h"
#include "game/cameras/GameStateCameraShake.h"
#include "game/cameras/LevelEffects.h"
#include "game/cameras/PlayerCamera.h"
#include "game/cameras/SetCameraPriorityAfter.h"
#include "game/cameras/SetCameraPriorityOnGameRun.h"
#include "game/cameras/SetCameraPriorityOnGameWin.h"
#include "game/cameras/SpeedWindEffect.h"
#include "game/core/LoseState.h"
#include "game/core/WinState.h"

using namespace Zemra;
using Testing::PlayerRig;

namespace {

/// Opens Shake to the test.
class TestShake : public Cameras::CameraShake {
  public:
    using CameraShake::Shake;
};

// Builds a new ShakeProfile on each call, so no two shakes in a test share one object. The
// frequency defaults to 2, the value the decay test still expects to find on the camera after a
// shake has ended.
engine::SettingsRef<Cameras::ShakeProfile> profile(float intensity, float time, float delay,
                                                   float frequency = 2) {
    auto p = std::make_shared<Cameras::ShakeProfile>();
    p->intensity = intensity;
    p->time = time;
    p->delay = delay;
    p->frequency = frequency;
    return {p, "test"};
}

struct CameraControlTest : PlayerRig {
    void SetUp() override {
        PlayerRig::SetUp();
        // The base class is given by name, so this comes after PlayerRig::SetUp, which registers
        // the game's camera classes.
        engine::ClassBuilder<TestShake>("TestShake").base("CameraShake");
    }
    // The world holds the object; the caller gets a reference that is good only until that object
    // is destroyed or the scene replaced.
    engine::VirtualCamera& vcam(const char* name, int priority) {
        auto& v = world.createObject(name).addComponent<engine::VirtualCamera>();
        v.priority = priority;
        return v;
    }
    // Looks the machine up the same way as PlayerRig::run, so a win or a loss is pushed after the
    // running state that run() pushed.
    GameStateMachine& machine() { return *FindLazy<GameStateMachine>(nullptr); }
};

} // namespace

TEST_F(CameraControlTest, AShakeStartsAfterItsDelayAndDecaysToStillness) {
    struct Case {
        const char* name;
        float intensity, time, delay;
        // Must be in ascending order: the loop steps only the difference to the previous entry,
        // and a smaller number after a larger one would step no frames at all.
        std::vector<std::pair<int, float>> amplitudeAtFrame; ///< frames after the request
    };
    // clang-format off
    const Case cases[] = {
        {"decays over its time",  2, 1, 0,    {{1, 2}, {31, 1}, {61, 0}, {90, 0}}},
        {"no time: never decays", 2, 0, 0,    {{1, 2}, {60, 2}}},
        {"waits for its delay",   2, 1, 0.5f, {{29, 0}, {33, 1.93f}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& v = vcam("shaken", 10);
        auto& shake = v.gameObject().addComponent<TestShake>();
        frames(1);
        shake.Shake(profile(c.intensity, c.time, c.delay));
        int frame = 0;
        for (auto [at, amplitude] : c.amplitudeAtFrame) {
            // At 60 frames a second, frame 31 is about half of the one-second decay, so an
            // amplitude of 2 is down to about 1. With a delay of 0.5 s, or 30 frames, frame 29 is
            // still at 0, and by frame 33 about two frames of decay have passed: 2 * (1 - 2/60) is
            // about 1.93.
            frames(at - frame);
            frame = at;
            // One frame of decay changes the amplitude by 2/60, about 0.033, so the tolerance
            // allows a shift of roughly two frames but not a wrong curve.
            EXPECT_NEAR(v.noise.amplitudeGain, amplitude, 0.08f) << "frame " << at;
        }
        EXPECT_FLOAT_EQ(v.noise.frequencyGain, 2.0f) << "the frequency stays after the shake";
        // Each case makes its own camera with the same name and priority; the old one has to go
        // before the next case starts.
        world.destroy(v.gameObject());
    }
}

TEST_F(CameraControlTest, TheGameStateShakePicksTheWinOrTheLoseProfile) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "lose");
        // Each outcome starts in an empty scene, so the camera and shake of the win pass cannot
        // react in the lose pass.
        world.replaceScene("test", [] {});
        auto& v = vcam("shaken", 10);
        auto& shake = v.gameObject().addComponent<Cameras::GameStateCameraShake>();
        // The two intensities lie far apart compared with the 0.1 tolerance below, so the
        // amplitude alone tells which profile was played.
        shake._winShake = profile(1.5f, 1, 0);
        shake._loseShake = profile(3, 1, 0);
        run();
        if (win)
            machine().Push<WinState>();
        else
            machine().Push<LoseState>();
        // After a single frame a one-second shake has lost at most 1/60 of its strength: 0.025 of
        // 1.5 or 0.05 of 3, both inside the tolerance.
        frames(1);
        EXPECT_NEAR(v.noise.amplitudeGain, win ? 1.5f : 3.0f, 0.1f);
    }
}

TEST_F(CameraControlTest, TheRunAndTheWinHandTheViewToTheirCameras) {
    // The priorities form a ladder: the player camera leads with 10, the run lifts its camera from
    // 5 to 20, and the win lifts the last one from 0 to 30.
    auto& playerCam = vcam("player", 10);
    playerCam.gameObject().addComponent<PlayerCamera>();
    auto& runCam = vcam("run", 5);
    runCam.gameObject().addComponent<SetCameraPriorityOnGameRun>()._priority = 20;
    auto& winCam = vcam("win", 0);
    winCam.gameObject().addComponent<SetCameraPriorityOnGameWin>()._priority = 30;
    auto& later = vcam("later", 0);
    auto& after = later.gameObject().addComponent<SetCameraPriorityAfter>();
    // Raised to 3 only, below the other live candidates, so this camera changes its priority
    // without ever taking the view.
    after._priority = 3;
    after._after = 0.5f;
    frames(1);
    EXPECT_EQ(brain.liveCamera(), &playerCam);
    run();
    frames(1);
    EXPECT_EQ(brain.liveCamera(), &runCam);
    // With the frame before it this makes 31 frames since the run began, just over the 0.5 s wait.
    frames(30);
    EXPECT_EQ(later.priority, 3);
    machine().Push<WinState>();
    frames(1);
    EXPECT_EQ(brain.liveCamera(), &winCam);
    EXPECT_FALSE(playerCam.enabled()) << "the player camera steps aside at the end";
    // The brain names the new camera as live from the start of the blend, so both this and the
    // check of the live camera hold in the same frame.
    EXPECT_TRUE(brain.isBlending());
}

TEST_F(CameraControlTest, ALossDisablesThePlayerCameraButKeepsTheWinCameraLow) {
    auto& playerCam = vcam("player", 10);
    playerCam.gameObject().addComponent<PlayerCamera>();
    auto& winCam = vcam("win", 0);
    winCam.gameObject().addComponent<SetCameraPriorityOnGameWin>()._priority = 30;
    run();
    machine().Push<LoseState>();
    frames(1);
    EXPECT_FALSE(playerCam.enabled());
    // The priority of 30 is for a win only; after a loss the camera keeps the 0 it was made with.
    EXPECT_EQ(winCam.priority, 0);
    EXPECT_EQ(brain.liveCamera(), &winCam) << "the only enabled camera left";
}

TEST_F(CameraControlTest, TheZoomIsTheFramingDistanceAndAutoFollowTargetsTheMark) {
    auto& v = vcam("cam", 10);
    auto& zoom = v.gameObject().addComponent<CameraZoom>();
    v.framing.cameraDistance = 9;
    // The zoom component keeps no distance of its own here: it reads the camera's framing, and
    // setting 9 + 2.5 writes 11.5 straight back to it.
    EXPECT_FLOAT_EQ(zoom.Zoom(), 9);
    zoom.Zoom(zoom.Zoom() + 2.5f);
    EXPECT_FLOAT_EQ(v.framing.cameraDistance, 11.5f);

    engine::Transform& mark = object("mark");
    mark.gameObject().addComponent<CameraMark>();
    // Nothing hands the mark to this component, so it has to find it in the world by itself.
    auto& follow = v.gameObject().addComponent<Cameras::CameraAutoFollow>();
    follow._follow = true;
    frames(1);
    EXPECT_EQ(v.follow.get(), &mark);
    EXPECT_FALSE(v.lookAt);
}

TEST_F(CameraControlTest, WindBlowsWithTheSpeedAndEndEffectsReactToTheOutcome) {
    // Sets the rig's movement pointer, through which the speed factor is changed below.
    makePlayer(1);
    engine::SceneObject& windObject = world.createObject("wind");
    auto& ps = windObject.addComponent<engine::ParticleSystem>();
    auto& wind = windObject.addComponent<SpeedWindEffect>();
    wind._defaultRateOverTime = 40;
    engine::SceneObject& confetti = world.createObject("confetti");
    confetti.setActive(false);
    engine::SceneObject& smoke = world.createObject("smoke");
    smoke.setActive(false);
    auto& effects = world.createObject("effects").addComponent<LevelEffects>();
    effects._winEffect = &confetti; // no lose effect: skipped quietly
    engine::SceneObject& prop = world.createObject("prop");
    prop.addComponent<DestroyOnPostgame>()._delay = 0.5f;
    // Two of these objects are destroyed during the test. A Ref turns false when its object is
    // gone, while the plain references would dangle.
    engine::Ref<engine::SceneObject> windRef(&windObject), propRef(&prop);

    frames(1);
    EXPECT_FLOAT_EQ(ps.emission.rateOverTime, 0) << "no wind before the run";
    run();
    frames(1);
    EXPECT_FLOAT_EQ(ps.emission.rateOverTime, 40);
    movement->speedFactorr = 0.5f;
    frames(1);
    // During the run the rate is the default times the speed factor: 40 * 0.5 = 20.
    EXPECT_FLOAT_EQ(ps.emission.rateOverTime, 20);

    machine().Push<WinState>();
    frames(1);
    EXPECT_FALSE(windRef);
    EXPECT_TRUE(confetti.activeSelf());
    EXPECT_FALSE(smoke.activeSelf());
    EXPECT_TRUE(propRef);
    // 32 frames have now passed since the win, about 0.53 s, which is past the 0.5 s delay; after
    // the first of them the prop was still there.
    frames(31);
    EXPECT_FALSE(propRef) << "gone half a second after the win";
}

TEST_F(CameraControlTest, TheAngleSliderClampsToItsRangeAndPitchesTheCamera) {
    engine::SceneObject& camera = world.createObject("tuned camera");
    camera.transform().setEulerAngles({35, 10, 0});
    engine::SceneObject& ui = world.createObject("angle slider");
    auto& slider = ui.addComponent<engine::Slider>();
    auto& label = world.createObject("label", &ui.transform()).addComponent<engine::UiText>();
    auto& tool = ui.addComponent<CameraAngleSlider>();
    tool._slider = &slider;
    tool._label = &label;
    tool._camera = &camera.transform();
    tool._maxAngle = 20;
    frames(2); // the first frame hook, then a frame tick
    EXPECT_FLOAT_EQ(slider.value(), 20.0f) << "35 degrees clamp to the range";
    EXPECT_NEAR(camera.transform().eulerAngles().x, 20.0f, 1e-3f);
    EXPECT_NEAR(camera.transform().eulerAngles().y, 10.0f, 1e-3f) << "only the pitch changes";
    EXPECT_EQ(label.text, "20");
    // Moving the slider reaches the camera on the next frame. The camera gets the exact 12.4
    // degrees, while the label shows whole degrees, "12".
    slider.setValue(12.4f);
    frames(1);
    EXPECT_NEAR(camera.transform().eulerAngles().x, 12.4f, 1e-3f);
    EXPECT_EQ(label.text, "12");
}
