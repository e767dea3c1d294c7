/*
 * Turns the win and loss hooks into Play calls, skipping a player left unset.
 */
#include "game/audio/GameStateSounds.h"

#include "game/audio/AudioPlayer.h"

namespace Zemra::Audio {

void GameStateSounds::OnGameWin() {
    if (AudioPlayer* p = _win.get()) p->Play();
}

void GameStateSounds::OnGameLose() {
    if (AudioPlayer* p = _lose.get()) p->Play();
}

} // namespace Zemra::Audio
