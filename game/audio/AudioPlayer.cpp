/*
 * Draws a random clip, sets it on the audio source and plays it; repeats are timed calls by name,
 * each of which draws again. Source() finds or adds the source on first use, so Play also works
 * before start has run.
 */
#include "game/audio/AudioPlayer.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "game/utilities/EnumerableSugar.h"

#include <algorithm>

namespace Zemra::Audio {

engine::AudioSource& AudioPlayer::Source() {
    if (!audioSource) {
        engine::AudioSource* found = getComponent<engine::AudioSource>();
        audioSource = found ? found : &gameObject().addComponent<engine::AudioSource>();
    }
    return *audioSource;
}

void AudioPlayer::start() {
    Source().playOnAwake = false;
    if (playOnStart) Play();
}

void AudioPlayer::Play() {
    // Comes first because it throws without a list, before anything is played or scheduled.
    RandomizeClips();
    engine::AudioSource& source = Source();
    source.play();
    // The name leads to the registered Play without a delay: a clip of 3 seconds brings the next
    // pick 3 seconds later.
    if (isLooped && source.clip) invoke("Play", source.clip->length());
}

void AudioPlayer::Play(float delay) {
    invoke("Play", delay);
}

void AudioPlayer::RandomizeClips() {
    if (!audioResource)
        throw engine::MissingReferenceError("The audio player on \"" + gameObject().name() +
                                            "\" has no audioResource");
    engine::AudioSource& source = Source();
    // A copy, because source.clip is overwritten below and the old clip is still needed for
    // comparison.
    const engine::AudioClipRef remembered = source.clip;
    const std::vector<engine::AudioClipRef>& clips = audioResource->clips;
    source.clip = Utilities::EnumerableSugar::GetRandomElement(clips);
    if (!clipsAlwaysDifferent || !(source.clip == remembered)) return;
    // Only draw again when another clip can come: a list of one clip (or of copies of it) keeps the pick.
    if (std::none_of(clips.begin(), clips.end(),
                     [&](const engine::AudioClipRef& c) { return !(c == remembered); }))
        return;
    while (source.clip == remembered)
        source.clip = Utilities::EnumerableSugar::GetRandomElement(clips);
}

} // namespace Zemra::Audio
