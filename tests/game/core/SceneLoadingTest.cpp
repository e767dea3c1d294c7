// Changing scenes through the SceneLoader: reloads during a run, one load at a time, names outside the
// build list, transitions that hold the load, the fade, and the way from the menu to the recent level.

#include "FlowFixture.h"

#include "engine/core/Time.h"
#include "engine/render/components/RenderSystem.h"
#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/Level.h"
#include "game/core/LoseState.h"
#include "game/core/PostgameState.h"
#include "game/core/RunningState.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneTransition.h"
#include "game/core/ScreenFade.h"

using namespace Zemra;
using Lines = std::vector<std::string>;

namespace {

/// A level scene as the game has them: its Level and the services placed in it.
const std::string LevelObjects = R"(
    {"name": "Level", "components": [{"type": "Level"}]},
    {"name": "Services", "components": [{"type": "SceneLoader"}, {"type": "LevelDatabase"}]})";

} // namespace

class SceneLoadingTest : public FlowFixture {
  protected:
    SceneLoader& Loader() { return *world.findFirst<SceneLoader>(); }
    // LevelObjects has no state machine, so the first call after a scene is opened creates one.
    // Looked up anew each time, because a load replaces the scene's machine.
    GameStateMachine& Machine() { return *FindLazy<GameStateMachine>(); }
    /// A delayed call far in the future: it lives until something clears every tween.
    void KeepATweenWaiting() {
        // 100 seconds is far longer than the frames any test here runs, so if the call is gone, a
        // clear removed it and not its own expiry.
        engine::Tweens::delayedCall(
            100.0f, [] {}, true);
    }
    int Tweening() const { return engine::Tweens::system().activeCount(); }
};

// The loader pushes PostgameState before it loads. That push is not allowed straight after
// RunningState, so it logs an error, but the reload must go ahead regardless.
TEST_F(SceneLoadingTest, RDuringARunReloadsTheSceneAlthoughThePostgamePushIsRefused) {
    Open("Level_2", LevelObjects);
    // The id goes up with each load, even of the same scene, so it shows a reload that the scene
    // name cannot.
    const int scene = world.activeSceneId();
    Machine().Push<RunningState>();
    int reloading = 0;
    Loader().SceneReloading.Subscribe([&] {
        ++reloading;
        EXPECT_EQ(world.activeSceneId(), scene) << "raised before the load";
    });
    KeepATweenWaiting();
    log.clear();

    PressForNextFrame(engine::Key::R);
    Frames(2);

    EXPECT_EQ(reloading, 1);
    EXPECT_EQ(world.activeSceneId(), scene + 1);
    EXPECT_EQ(world.activeSceneName(), "Level_2");
    // Proves that the refusal is the only error, with none from the load itself.
    EXPECT_EQ(Errors(), Lines{"PostgameState can't go after RunningState"});
    EXPECT_EQ(Tweening(), 0) << "every tween and delayed call is killed by a load";
    ASSERT_NE(world.findFirst<Level>(), nullptr);
    EXPECT_EQ(world.findFirst<Level>()->RawLevelNumber(), 2) << "filled in from the scene name";
    EXPECT_TRUE(FindLazy<GameStateMachine>()->IsEmpty()) << "the new scene's history starts empty";
}

TEST_F(SceneLoadingTest, OneLoadAtATimeAndOnlyScenesOfTheBuildList) {
    Open("Level_1", LevelObjects);
    // Level_3 needs a file because it is really loaded. MainMenu gets none, since its request is
    // turned down first.
    WriteScene("Level_3", LevelObjects);
    const int scene = world.activeSceneId();
    Machine().Push<RunningState>();
    Machine().Push<LoseState>();
    KeepATweenWaiting();
    log.clear();

    // Names outside the build list change nothing: no postgame push, no clear, no load.
    for (const std::string name : {"Level_9", "scenes/Level_1", "../Level_1", "level_1", ""}) {
        // Names are matched exactly: a folder prefix, a different case or an empty name is refused
        // like an unknown level. Both states stay as pushed and the waiting tween survives, so the
        // check comes before any side effect.
        SCOPED_TRACE(name);
        Loader().StartSceneLoading(name);
        EXPECT_EQ(Errors(), Lines{"The scene \"" + name +
                                  "\" is not in the build list (assets/build.json); nothing was loaded"});
        EXPECT_EQ(Machine().PushedStatesNames(), (Lines{"RunningState", "LoseState"}));
        EXPECT_EQ(Tweening(), 1);
        EXPECT_FALSE(world.sceneLoadPending());
        EXPECT_FALSE(Loader().IsLoading());
        log.clear();
    }

    // The first request wins. The two after it arrive before a frame has run and are each logged
    // with the scene they asked for, and the id goes up by one only.
    Loader().LoadLevel(3);
    Loader().LoadMainMenu();
    Loader().ReloadCurrentScene();
    Frames(1);
    EXPECT_EQ(Errors(), (Lines{"A scene load is already under way; the load of \"MainMenu\" is ignored",
                               "A scene load is already under way; the load of \"Level_1\" is ignored"}));
    EXPECT_EQ(world.activeSceneName(), "Level_3");
    EXPECT_EQ(world.activeSceneId(), scene + 1);
}

// With a SceneTransition in the scene the loader pushes PostgameState, starts the transition and
// waits for Completed. Clearing the tweens and loading come only after that, so the old scene
// keeps animating during the transition.
TEST_F(SceneLoadingTest, ASceneTransitionHoldsTheLoadUntilItCompletes) {
    Open("Level_1",
         LevelObjects + R"(, {"name": "Transition", "components": [{"type": "SceneTransition"}]})");
    WriteScene("Level_2", LevelObjects);
    SceneTransition& transition = *world.findFirst<SceneTransition>();
    int started = 0;
    transition.Started.Subscribe([&] { ++started; });
    const int scene = world.activeSceneId();
    KeepATweenWaiting();

    Loader().LoadLevel(2);
    PressForNextFrame(engine::Key::R); // requests while it waits are ignored
    Frames(30);
    // Thirty frames have passed and nothing has completed the transition, so the load is still
    // under way and this request is refused too.
    Loader().LoadMainMenu();
    EXPECT_EQ(world.activeSceneId(), scene) << "nothing is loaded before the transition completes";
    EXPECT_EQ(Machine().PushedStatesNames(), Lines{"PostgameState"});
    EXPECT_EQ(Tweening(), 1) << "the clear comes with the load, not before";
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Errors(), (Lines{"A scene load is already under way; the load of \"Level_1\" is ignored",
                               "A scene load is already under way; the load of \"MainMenu\" is ignored"}));

    transition.CompleteTransition();
    EXPECT_FALSE(transition.Completed.HasSubscribers()) << "the loader stops listening";
    // The transition is still alive here, because the scene is replaced only in a later frame.
    // After Frames(2) the reference must not be used.
    transition.CompleteTransition(); // a second completion loads nothing more
    Frames(2);
    EXPECT_EQ(world.activeSceneName(), "Level_2");
    EXPECT_EQ(world.activeSceneId(), scene + 1);
    EXPECT_EQ(Tweening(), 0);
}

TEST_F(SceneLoadingTest, ScreenFadeCompletesTheTransitionOnRealTimeEvenWhenTheGameIsPaused) {
    // The headless backend needs no window but still counts the items drawn, which is how the test
    // sees the fade.
    engine::RenderSystem render(engine::Renderer::Backend::Headless);
    world.addSystem(&render);
    Open("Level_1", LevelObjects + R"(, {"name": "Fade", "components": [
        {"type": "SceneTransition"}, {"type": "ScreenFade", "fields": {"_color": "#102030", "_duration": 0.5}}]})");
    const ScreenFade& fade = *world.findFirst<ScreenFade>();
    const int scene = world.activeSceneId();
    // With game time stopped, a delay or fade running on scaled time would make no progress and
    // the scene would not change.
    engine::Time::setTimeScale(0.0f);

    Loader().ReloadCurrentScene(0.25f);
    // 14 frames of 1/60 s are 0.233 s, just short of the 0.25 s delay, so neither the load nor the
    // fade has begun.
    Frames(14); // 0.23 s: the reload waits on real time
    EXPECT_FALSE(Loader().IsLoading());
    EXPECT_EQ(render.renderer().lastFrameStats().items2D, 0);

    Frames(16); // 0.5 s: a quarter of a second into the fade
    EXPECT_TRUE(fade.IsFading());
    // 30 frames make 0.5 s, which is 0.25 s into a fade of 0.5 s, so half opacity. One frame
    // changes it by about 0.033, so the tolerance allows for one frame of offset.
    EXPECT_NEAR(fade.Opacity(), 0.5f, 0.05f);
    EXPECT_EQ(render.renderer().lastFrameStats().items2D, 1) << "the fade covers the screen with one rect";
    EXPECT_EQ(world.activeSceneId(), scene);

    // 46 frames make 0.767 s, past the 0.75 s of delay and fade together. The fade reference
    // belongs to the old scene and is not used from here on.
    Frames(16); // 0.77 s: the fade is over and the scene is loaded again
    EXPECT_EQ(world.activeSceneId(), scene + 1);
    EXPECT_EQ(world.activeSceneName(), "Level_1");
    // The load puts the time scale back to 1, so a paused game does not leave the new scene
    // frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    // The render system is a local variable and the world belongs to the fixture, which outlives
    // it, so it has to be taken out before the test returns.
    world.removeSystem(&render);
}

TEST_F(SceneLoadingTest, TheMenuOpensTheRecentLevelWhichRecordsItself) {
    WriteScene("Level_1", LevelObjects);
    WriteScene("Level_3", LevelObjects);
    const std::string menu = R"({"name": "Recent level", "components": [{"type": "RecentLevelLoader"}]})";
    struct Case {
        std::string name;
        std::optional<int> stored;
        std::string opened;
    };
    // With nothing stored the menu opens level 1. The LevelDatabase in the opened scene then saves
    // that scene's own number, so the first case ends with a stored 1 and the second keeps its 3.
    for (const Case& c :
         std::vector<Case>{{"first run", std::nullopt, "Level_1"}, {"level 3 last time", 3, "Level_3"}}) {
        SCOPED_TRACE(c.name);
        // Drops the RecentLevel saved by the previous case, which would otherwise spoil a first
        // run.
        engine::Stores::openInMemory();
        if (c.stored) Preferences().save<int>("RecentLevel", *c.stored);
        Open("MainMenu", menu);
        Frames(1);
        EXPECT_EQ(world.activeSceneName(), c.opened);
        EXPECT_EQ(Preferences().load<int>("RecentLevel", -1), c.stored.value_or(1));
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }
}
