#pragma once
// The sounds of the end of a run: one audio player for a win, one for a loss.

#include "engine/core/Ref.h"
#include "game/core/GameStateMachineUser.h"

namespace Zemra::Audio {

class AudioPlayer;

class GameStateSounds : public GameStateMachineUser {
  public:
    engine::Ref<AudioPlayer> _win;  ///< plays when the level is won (optional)
    engine::Ref<AudioPlayer> _lose; ///< plays when the level is lost (optional)

    bool wantsTicks() const override { return false; }

  protected:
    void OnGameWin() override;
    void OnGameLose() override;
};

} // namespace Zemra::Audio
