/*
 * Runs a fixed pool of channels and keeps one record for each: the voice that holds it, its start
 * and end on the clock, its own volume and whether it loops. A voice id passed in is first turned
 * back into a channel by findChannel, so a stale one has no effect. Sounding itself is left to the
 * backend's virtual hooks. A record is not cleared when its sound ends by itself, so a nonzero
 * voice must be checked with channelSounds.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kChannelBits = 8; // voice = generation << 8 | channel
}

VoiceId AudioDevice::play(const AudioClip& clip, float volume, float pitch, bool loop) {
    pitch = std::max(pitch, 0.01f);
    volume = std::clamp(volume, 0.0f, 1.0f);
    int index = chooseChannel();
    // The chosen channel may still hold a finished voice or the one being replaced; both are
    // stopped before the record is reset.
    if (channels_[static_cast<std::size_t>(index)].voice != 0) stopChannel(index);
    Channel& c = channels_[static_cast<std::size_t>(index)];
    c = Channel{};
    // The record is already blank here, so a failed start leaves the channel free.
    if (!startChannel(index, clip, volume * master_, pitch, loop)) return 0;
    // Generation 3 on channel 5 gives 3 * 256 + 5 = 773. Counting from 1 keeps a voice on channel
    // 0 from being 0.
    c.voice = (++generation_ << kChannelBits) | static_cast<VoiceId>(index);
    c.start = clock_;
    // A 2 s clip at pitch 0.5 ends 4 s from now.
    c.end = loop ? std::numeric_limits<double>::infinity() : clock_ + clip.length() / pitch;
    c.volume = volume;
    c.loop = loop;
    return c.voice;
}

int AudioDevice::findChannel(VoiceId voice) const {
    if (voice == 0) return -1;
    // 773 & 255 is 5. The low byte can reach 255, so the range is tested before indexing.
    int index = static_cast<int>(voice & ((1u << kChannelBits) - 1));
    if (index >= kChannels || channels_[static_cast<std::size_t>(index)].voice != voice) return -1;
    return index;
}

int AudioDevice::chooseChannel() {
    int oldest = -1;
    for (int i = 0; i < kChannels; ++i) {
        const Channel& c = channels_[static_cast<std::size_t>(i)];
        if (c.voice == 0 || !channelSounds(i, c)) return i;
        if (oldest < 0) {
            oldest = i;
            continue;
        }
        const Channel& o = channels_[static_cast<std::size_t>(oldest)];
        // One-shots give way before loops (the music); among equals the earliest start goes.
        if ((o.loop && !c.loop) || (o.loop == c.loop && c.start < o.start)) oldest = i;
    }
    return oldest;
}

void AudioDevice::stop(VoiceId voice) {
    int index = findChannel(voice);
    if (index < 0) return;
    stopChannel(index);
    channels_[static_cast<std::size_t>(index)] = Channel{};
}

bool AudioDevice::isPlaying(VoiceId voice) const {
    int index = findChannel(voice);
    return index >= 0 && channelSounds(index, channels_[static_cast<std::size_t>(index)]);
}

void AudioDevice::setVolume(VoiceId voice, float volume) {
    int index = findChannel(voice);
    if (index < 0) return;
    Channel& c = channels_[static_cast<std::size_t>(index)];
    // Kept without the master factor, so setMasterVolume can rescale it later without accumulating
    // earlier master values.
    c.volume = std::clamp(volume, 0.0f, 1.0f);
    setChannelVolume(index, c.volume * master_);
}

void AudioDevice::stopAll() {
    for (int i = 0; i < kChannels; ++i)
        if (channels_[static_cast<std::size_t>(i)].voice != 0) {
            stopChannel(i);
            channels_[static_cast<std::size_t>(i)] = Channel{};
        }
}

int AudioDevice::playingCount() const {
    int n = 0;
    for (int i = 0; i < kChannels; ++i) {
        const Channel& c = channels_[static_cast<std::size_t>(i)];
        if (c.voice != 0 && channelSounds(i, c)) ++n;
    }
    return n;
}

void AudioDevice::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (int i = 0; i < kChannels; ++i) {
        const Channel& c = channels_[static_cast<std::size_t>(i)];
        if (c.voice != 0) setChannelVolume(i, c.volume * master_);
    }
}

} // namespace engine
