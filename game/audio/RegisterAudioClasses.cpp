/*
 * Registers the audio types under their names, with the fields and the one operation reachable
 * that way. The engine's audio classes and the track classes go first, and AudioPlayer precedes
 * CrossSceneAudio, which names it as its base.
 */
#include "game/audio/RegisterAudioClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/audio/AudioData.h"
#include "game/audio/AudioPlayer.h"
#include "game/audio/CrossSceneAudio.h"
#include "game/audio/GameStateSounds.h"
#include "game/audio/PlayOnKickOut.h"
#include "game/audio/PlayOnStickTouch.h"
#include "game/track/RegisterTrackClasses.h"

namespace Zemra::Audio {

void RegisterAudioClasses() {
    using engine::ClassBuilder;
    engine::registerAudioClasses();
    Gameplay::RegisterTrackClasses();
    engine::SettingsBuilder<AudioData>("AudioData").field("clips", &AudioData::clips);
    // The operation's name must stay equal to the string AudioPlayer passes to invoke. The lambda
    // picks the overload without a delay, so a scheduled call plays at once.
    ClassBuilder<AudioPlayer>("AudioPlayer")
        .field("audioResource", &AudioPlayer::audioResource)
        .field("playOnStart", &AudioPlayer::playOnStart)
        .field("isLooped", &AudioPlayer::isLooped)
        .field("clipsAlwaysDifferent", &AudioPlayer::clipsAlwaysDifferent)
        .operation("Play", [](AudioPlayer& p) { p.Play(); });
    ClassBuilder<CrossSceneAudio>("CrossSceneAudio").base("AudioPlayer");
    ClassBuilder<PlayOnStickTouch>("PlayOnStickTouch").base("OncePlayerInteractor");
    ClassBuilder<PlayOnKickOut>("PlayOnKickOut");
    ClassBuilder<GameStateSounds>("GameStateSounds")
        .base("GameStateMachineUser")
        .field("_win", &GameStateSounds::_win)
        .field("_lose", &GameStateSounds::_lose);
}

} // namespace Zemra::Audio
