#pragma once

#include "game/core/DataContainer.h"
#include "game/core/GameStateMachineUser.h"
#include "game/core/ILazy.h"
#include "game/core/LevelCompletionContainer.h"

namespace Zemra {

/// Level progress: the recent level (preference "RecentLevel"), the completion of each level, and the
/// level-start counter. A level scene's database records its level as the recent one when it is created,
/// and its completion on a win. A lazy service.
class LevelDatabase : public GameStateMachineUser, public ILazy {
  public:
    /// The preference key of the recent level.
    static constexpr const char* RecentLevelKey = "RecentLevel";

    /// The level-start counter; shared through the keyless key with every other keyless integer
    /// container (the player's reload count).
    DataContainer<int> PassedLevels1{0};

    // the recent level
    /// @return the stored recent level, 1 when absent; a stored number below 1 is logged and reads as 1
    int RecentLevel() const;
    /// Store the recent level. A value below 1 is logged and stored as 1; one above CountOfLevelsInGame is
    /// logged and stored as CountOfLevelsInGame.
    void SetRecentLevel(int value);
    /// Record the scene's level as the recent one (nothing in a scene without a Level) and print it in blue.
    void SaveRecentLevel();

    // engine hooks
    /// Creation hook: binds the state callbacks, then SaveRecentLevel().
    void awake() override;
    bool wantsTicks() const override { return false; }

  protected:
    /// Records the completion of the scene's level. Throws InvalidOperationError when the scene has no
    /// Level (the state machine logs it; no completion is saved).
    void OnGameWin() override;

  private:
    LevelCompletionContainer _levelCompletionContainer;
};

} // namespace Zemra
