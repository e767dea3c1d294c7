/*
 * Takes one change of scene through its phases. StartSceneLoading checks the request, enters
 * Starting and pushes PostgameState, then finishes at once or waits for the transition's
 * Completed. FinishSceneLoading clears the tweens and asks the engine for the scene, which leaves
 * the phase at Requested. _phase keeps a second load out and makes FinishSceneLoading ignore calls
 * out of turn. The loader and the transition can disappear while a callback is waiting, so they
 * are held by Ref and looked up on use.
 */
#include "game/core/SceneLoader.h"

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/scene/Scenes.h"
#include "engine/tween/Tweens.h"
#include "game/core/CoreSettings.h"
#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/LevelScenes.h"
#include "game/core/PostgameState.h"
#include "game/core/SceneTransition.h"

namespace Zemra {

std::string SceneLoader::CurrentSceneName() {
    return engine::World::current().activeSceneName();
}

int SceneLoader::CountOfLevelsInGame() {
    // A build list of the main menu and 10 levels holds 11 scenes, which gives 10.
    return engine::Scenes::sceneCount() - 1;
}

void SceneLoader::awake() {
    _gameStateMachine = FindLazy<GameStateMachine>(this);
}

void SceneLoader::update() {
    if (_phase == LoadPhase::AwaitingTransition && !_awaitedTransition) {
        // Nothing can complete a transition that has been removed: go on without it.
        engine::Log::error(fmt::format("The scene transition of the load of \"{}\" was removed before it "
                                       "completed; the load goes on without it",
                                       _nextSceneName));
        FinishSceneLoading();
    }
    if (engine::InputState::current().keyDown(engine::Key::R)) ReloadCurrentScene(0.0f);
}

void SceneLoader::onDestroy() {
    // The transition may outlive the loader, so its subscription is removed here.
    StopAwaitingTransition();
}

void SceneLoader::LoadLevel(int levelNumber) {
    if (levelNumber <= 0) {
        engine::Log::error("You tried to load level with number less than 1! I wll load level 1");
        levelNumber = 1;
    }
    if (levelNumber > CountOfLevelsInGame()) {
        engine::Log::error("You tried to load level more than count of levels in game! I will load 1 level");
        levelNumber = 1;
    }
    StartSceneLoading(LevelSceneName(levelNumber));
}

void SceneLoader::LoadMainMenu() {
    StartSceneLoading(CoreSettingsOrDefaults().mainMenuSceneName);
}

void SceneLoader::ReloadCurrentScene(float delay) {
    // The delayed call captures a Ref instead of this, because the loader may be destroyed before
    // the delay is over; the call then does nothing.
    engine::Ref<SceneLoader> self(this);
    engine::TweenTarget target;
    target.alive = [self] { return self.alive(); };
    target.id = this;
    engine::Tweens::delayedCall(
        delay,
        [self] {
            if (SceneLoader* loader = self.get()) loader->StartSceneLoading(CurrentSceneName());
        },
        true, std::move(target));
}

void SceneLoader::StartSceneLoading(const std::string& desiredSceneName) {
    engine::World& world = gameObject().world();
    // sceneLoadPending also covers a load that this loader did not start, which _phase would not
    // show.
    if (_phase != LoadPhase::None || world.sceneLoadPending()) {
        engine::Log::error(fmt::format("A scene load is already under way; the load of \"{}\" is ignored",
                                       desiredSceneName));
        return;
    }
    if (!engine::Scenes::inBuildList(desiredSceneName)) {
        engine::Log::error(engine::Scenes::notInBuildList(desiredSceneName));
        return;
    }
    _nextSceneName = desiredSceneName;
    // Set before the push, so that a state callback asking for another load is refused instead of
    // starting a second one.
    _phase = LoadPhase::Starting;

    // Looked up again in case awake found no machine or the one it found is gone.
    if (!_gameStateMachine) _gameStateMachine = RequireLazy<GameStateMachine>(*this);
    // Refused during a run (logged by the machine); the load goes on all the same.
    if (GameStateMachine* machine = _gameStateMachine.get()) machine->Push<PostgameState>();

    SceneTransition* transition = world.findFirst<SceneTransition>();
    if (!transition) {
        FinishSceneLoading();
        return;
    }
    // The transition may complete at once, from its Started event: listen before it starts.
    _phase = LoadPhase::AwaitingTransition;
    _awaitedTransition = transition;
    engine::Ref<SceneLoader> self(this);
    _transitionToken = transition->Completed.Subscribe([self] {
        if (SceneLoader* loader = self.get()) loader->FinishSceneLoading();
    });
    // Kept last: FinishSceneLoading may have run before this returns, and writing the phase
    // afterwards would undo its result.
    transition->StartTransition();
}

void SceneLoader::FinishSceneLoading() {
    if (_phase != LoadPhase::Starting && _phase != LoadPhase::AwaitingTransition) {
        engine::Log::error(
            _phase == LoadPhase::None
                ? "FinishSceneLoading was called with no scene load under way; nothing is loaded"
                : "FinishSceneLoading was called for a load that has finished already; it is ignored");
        return;
    }
    // Done first, so that a later Completed from the same transition does not call in again.
    StopAwaitingTransition();
    // Raised before the tweens are cleared, so a tween or delayed call that a subscriber starts is
    // killed as well.
    if (_nextSceneName == CurrentSceneName()) SceneReloading.Invoke();
    engine::Tweens::clear();
    // A failed request returns to None, so that another load can be tried.
    _phase = engine::Scenes::requestLoad(_nextSceneName) ? LoadPhase::Requested : LoadPhase::None;
}

void SceneLoader::StopAwaitingTransition() {
    if (SceneTransition* transition = _awaitedTransition.get())
        transition->Completed.Unsubscribe(_transitionToken);
    _awaitedTransition.reset();
    _transitionToken = 0;
}

} // namespace Zemra
