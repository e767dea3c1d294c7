#pragma once

#include "engine/core/Ref.h"
#include "game/core/GameStateMachineUser.h"
#include "game/core/GuardedEvent.h"

namespace Zemra {

class SceneLoader;

/// The place where the game's events would be reported from. It hears reloads, wins and losses but sends
/// nothing anywhere.
class Analytics : public GameStateMachineUser {
  public:
    /// @return the scene's Level.LevelNumber, or 0 in a scene without a Level
    int LevelNumber() const;

    // engine hooks
    /// Looks up the SceneLoader and listens to its SceneReloading.
    void onEnable() override;
    /// Stops listening.
    void onDisable() override;
    void start() override {}
    bool wantsTicks() const override { return false; }

  protected:
    /// The scene is about to be loaded again. Does nothing.
    virtual void OnGameReload() {}
    void OnGameWin() override {}
    void OnGameLose() override {}

  private:
    friend void RegisterCoreClasses();

    engine::Ref<SceneLoader> _sceneLoader;
    GuardedEvent<>::Token _reloadToken = 0;
};

} // namespace Zemra
