/*
 * Passes the base class's touch hook on to the AudioPlayer beside it.
 */
#include "game/audio/PlayOnStickTouch.h"

#include "game/audio/AudioPlayer.h"

namespace Zemra::Audio {

void PlayOnStickTouch::OnPlayer(Gameplay::Player*) {
    if (auto* player = getComponent<AudioPlayer>()) player->Play();
}

} // namespace Zemra::Audio
