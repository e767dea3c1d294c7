#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GuardedEvent.h"
#include "game/core/ILazy.h"

#include <string>

namespace Zemra {

class GameStateMachine;
class SceneTransition;

/// Every change of scene goes through here: a level number becomes a scene name (bad numbers are clamped
/// with an error), the running game is closed by pushing the postgame state, the load waits for the
/// scene's SceneTransition if it has one, every tween and delayed call is killed, and the scene is
/// loaded. One load at a time: a request while another is under way is logged and ignored. A lazy
/// service: one per scene, found or created through FindLazy.
class SceneLoader : public engine::Component, public ILazy {
  public:
    /// Raised just before a scene is loaded again under the same name.
    GuardedEvent<> SceneReloading{"SceneLoader.SceneReloading"};

    // the build
    /// @return the name of the engine's active scene
    static std::string CurrentSceneName();
    /// @return the number of scenes in the build list minus 1 (the main menu)
    static int CountOfLevelsInGame();

    // loading
    /// Load the scene of this level. A number below 1, or above CountOfLevelsInGame, is logged as an error
    /// and level 1 is loaded instead.
    void LoadLevel(int levelNumber);
    /// Load the main menu (CoreSettings.mainMenuSceneName).
    void LoadMainMenu();
    /// Load the active scene again after delay seconds of unscaled time (so also while the time scale is
    /// 0); the scene name is read when the delay is over.
    void ReloadCurrentScene(float delay = 0.0f);
    /// Start a load: push the postgame state (a refusal is logged and the load goes on), then finish at
    /// once, or, when the scene holds an active SceneTransition, when it completes. Refused with one error,
    /// before anything changes, for a name that the build list does not hold or while another load is
    /// under way.
    void StartSceneLoading(const std::string& desiredSceneName);
    /// Complete the load: stop listening to the transition, raise SceneReloading when the scene is loaded
    /// again under its own name, kill every tween and delayed call, and ask the engine for the scene at the
    /// end of this frame. Logged and ignored when no load is under way.
    void FinishSceneLoading();

    /// @return true from the start of a load until the scene is replaced
    bool IsLoading() const { return _phase != LoadPhase::None; }
    /// @return the scene that the current (or last) load goes to
    const std::string& NextSceneName() const { return _nextSceneName; }

    // engine hooks
    /// Creation hook: finds or creates the scene's GameStateMachine.
    void awake() override;
    /// The R key reloads the active scene. A load waiting for a transition that has been removed goes on
    /// without it (logged).
    void update() override;
    void onDestroy() override;

  private:
    friend void RegisterCoreClasses();

    void StopAwaitingTransition();

    std::string _nextSceneName;
    engine::Ref<GameStateMachine> _gameStateMachine;

    // the load under way
    enum class LoadPhase {
        None,               ///< no load
        Starting,           ///< StartSceneLoading is running
        AwaitingTransition, ///< waiting for the transition's Completed
        Requested           ///< the engine loads the scene at the end of the frame
    };
    LoadPhase _phase = LoadPhase::None;
    engine::Ref<SceneTransition> _awaitedTransition; ///< the transition FinishSceneLoading listens to
    GuardedEvent<>::Token _transitionToken = 0;
};

} // namespace Zemra
