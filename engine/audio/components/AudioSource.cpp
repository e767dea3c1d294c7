/*
 * Turns a scene object's sound settings into device voices: one id for the main clip and a list
 * for one-shots. The ids are not cleared when a sound ends, which is harmless because the device
 * ignores stale ones. Disabling and destroying both go through stopAll, which can run twice since
 * it forgets the ids it stopped. Clip names in assets are resolved to loaded clips here as well.
 */
#include "engine/audio/components/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Errors.h"

#include <algorithm>

namespace engine {

void AudioSource::play() {
    if (!clip) return;
    AudioDevice& device = Audio::device();
    device.stop(voice_);
    voice_ = device.play(*clip, volume, pitch, loop);
    Audio::notifyPlayed(*clip);
}

void AudioSource::stop() {
    Audio::device().stop(voice_);
    voice_ = 0;
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioDevice& device = Audio::device();
    // Finished ids are dropped before each new shot, so the list does not grow with every sound
    // ever played.
    std::erase_if(oneShots_, [&](VoiceId v) { return !device.isPlaying(v); });
    // Passes false whatever the loop field says; a voice of 0 means the start failed and is not
    // stored.
    if (VoiceId v = device.play(*oneShot, volume * volumeScale, pitch, false)) oneShots_.push_back(v);
    Audio::notifyPlayed(*oneShot);
}

bool AudioSource::isPlaying() const {
    return Audio::device().isPlaying(voice_);
}

void AudioSource::setVolume(float newVolume) {
    // The field keeps the value as given, while the device clamps its own copy. One-shots already
    // playing keep their level.
    volume = newVolume;
    Audio::device().setVolume(voice_, volume);
}

void AudioSource::stopAll() {
    AudioDevice& device = Audio::device();
    device.stop(voice_);
    voice_ = 0;
    for (VoiceId v : oneShots_)
        device.stop(v);
    oneShots_.clear();
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stopAll();
}

void AudioSource::onDestroy() {
    stopAll();
}

void Codec<AudioClipRef>::read(const Json& j, AudioClipRef& out, ReadContext&) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string())
        throw FieldError("expected the name of a sound (\"sounds/NAME\"), found " + jsonKind(j));
    try {
        out.asset = AudioClip::load(j.get<std::string>());
    } catch (const AssetError& e) {
        // Rethrown as the error type used for a wrong JSON kind, so both failures surface as field
        // errors.
        throw FieldError(e.what());
    }
}

void registerAudioClasses() {
    ClassBuilder<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .operation("Play", &AudioSource::play)
        .operation("Stop", &AudioSource::stop);
}

} // namespace engine
