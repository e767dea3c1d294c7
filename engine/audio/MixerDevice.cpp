/*
 * Plays voices through SDL_mixer and caches decoded clips by file path and pitch in hundredths.
 * startChannel rounds the pitch and asks chunk for samples, which loads the clip at 100 and
 * derives other pitches from that copy. The mixer plays straight from the cached memory, so chunks
 * must outlive their playback; entries stay until the device is destroyed.
 */
#include "engine/audio/MixerDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

/// A decoded clip: SDL_mixer's own chunk at pitch 1, or a resampled copy whose samples we own.
struct MixerDevice::Decoded {
    Mix_Chunk* chunk = nullptr;
    std::vector<Sint16> samples; ///< the resampled copy (a quickly loaded chunk does not own it)
    // The body runs before the members are destroyed, so the chunk is released while the samples
    // it points to still exist.
    ~Decoded() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

std::unique_ptr<MixerDevice> MixerDevice::open(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerDevice> device(new MixerDevice());
    Uint16 format = 0;
    // The device may settle on another rate or channel count than requested; chunk needs the real
    // channel count to find frame boundaries.
    Mix_QuerySpec(&device->rate_, &format, &device->outputChannels_);
    // SDL_mixer starts with 8 channels; the base class hands out indices up to kChannels - 1.
    Mix_AllocateChannels(kChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "unknown";
    return device;
}

MixerDevice::~MixerDevice() {
    // Order matters: playback halts before the chunks it reads are freed, and they are freed while
    // the mixer is still open.
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerDevice::name() const {
    return "SDL_mixer (" + driver_ + ")";
}

Mix_Chunk* MixerDevice::chunk(const AudioClip& clip, int pitchCents) {
    auto key = std::make_pair(clip.file().string(), pitchCents);
    auto found = chunks_.find(key);
    if (found != chunks_.end()) return found->second ? found->second->chunk : nullptr;
    // The slot is created empty before loading, so a failed decode is remembered and not retried
    // or logged again. The reference survives the recursive call below because inserting into a
    // std::map moves no elements.
    auto& slot = chunks_[key];
    if (pitchCents == 100) {
        Mix_Chunk* c = Mix_LoadWAV(clip.file().string().c_str());
        if (!c) {
            Log::error("The sound " + clip.name() + " cannot be decoded: " + Mix_GetError() +
                       "; it stays silent");
            return nullptr;
        }
        slot = std::make_unique<Decoded>();
        slot->chunk = c;
        return c;
    }
    Mix_Chunk* base = chunk(clip, 100);
    if (!base) return nullptr;
    // Linear resampling of the interleaved 16-bit output format: pitch p plays p source frames per frame.
    const int ch = std::max(outputChannels_, 1);
    const std::size_t inFrames = base->alen / (sizeof(Sint16) * static_cast<std::size_t>(ch));
    if (inFrames == 0) return base; // nothing to resample
    const double step = pitchCents / 100.0;
    // At pitch 200 the step is 2 and 1000 frames become 500; at 50 they become 2000.
    const std::size_t outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) / step);
    const auto* in = reinterpret_cast<const Sint16*>(base->abuf);
    auto decoded = std::make_unique<Decoded>();
    decoded->samples.resize(outFrames * static_cast<std::size_t>(ch));
    for (std::size_t f = 0; f < outFrames; ++f) {
        double pos = static_cast<double>(f) * step;
        std::size_t i = static_cast<std::size_t>(pos);
        // The last frame has no successor and is blended with itself: 4 frames at step 0.5 end at
        // position 3.5, where i and j are both 3.
        std::size_t j = std::min(i + 1, inFrames - 1);
        double t = pos - static_cast<double>(i);
        for (int c = 0; c < ch; ++c)
            decoded->samples[f * ch + c] = static_cast<Sint16>(in[i * ch + c] * (1 - t) + in[j * ch + c] * t);
    }
    // The chunk only points into samples, so that vector must not be resized from here on.
    decoded->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(decoded->samples.data()),
                                       static_cast<Uint32>(decoded->samples.size() * sizeof(Sint16)));
    slot = std::move(decoded);
    return slot->chunk;
}

bool MixerDevice::startChannel(int channel, const AudioClip& clip, float volume, float pitch, bool loop) {
    // Rounding lets close pitches share one copy: 1.254 and 1.25 both give 125. The floor of 1
    // keeps the resampling step above zero.
    int cents = std::max(1, static_cast<int>(std::lround(pitch * 100.0f)));
    Mix_Chunk* c = chunk(clip, cents);
    if (!c) return false;
    // Set before playback starts, so the sound does not begin at the channel's previous level; 0.5
    // becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    return Mix_PlayChannel(channel, c, loop ? -1 : 0) == channel;
}

void MixerDevice::stopChannel(int channel) {
    Mix_HaltChannel(channel);
}

void MixerDevice::setChannelVolume(int channel, float volume) {
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

bool MixerDevice::channelSounds(int channel, const Channel&) const {
    return Mix_Playing(channel) != 0;
}

} // namespace engine
