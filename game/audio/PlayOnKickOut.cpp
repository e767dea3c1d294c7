/*
 * Polls the passenger found in start on each update and plays on the first one that sees it kicked
 * out.
 */
#include "game/audio/PlayOnKickOut.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/audio/AudioPlayer.h"
#include "game/track/Passenger.h"

namespace Zemra::Audio {

void PlayOnKickOut::start() {
    _passenger = getComponentInParent<Passenger>();
    if (!_passenger)
        engine::Log::error("PlayOnKickOut on \"" + gameObject().name() +
                           "\" has no Passenger above it; it never plays");
}

void PlayOnKickOut::update() {
    Passenger* passenger = _passenger.get();
    if (_played || !passenger || !passenger->IsKickedOut()) return;
    // Set before the lookup, so the one chance is used up even without an AudioPlayer.
    _played = true;
    if (auto* player = getComponent<AudioPlayer>()) player->Play();
}

} // namespace Zemra::Audio
