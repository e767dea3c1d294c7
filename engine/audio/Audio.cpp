/*
 * Holds the process's audio output and keeps it in step with the volume and mute settings in the
 * preference store. Opening or replacing an output closes the old one first, then applies the
 * stored volume; asking for the device when there is none creates a silent one. Play listeners
 * live in a map of their own, so they outlast a change of output.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentDevice.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "engine/store/Stores.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

constexpr const char* kVolumeKey = "MasterVolume";
constexpr const char* kMutedKey = "AudioMuted";

std::unique_ptr<AudioDevice>& current() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

std::map<int, Audio::PlayListener>& listeners() {
    static std::map<int, Audio::PlayListener> map;
    return map;
}

void sayOnceThatItRunsSilent(const std::string& why) {
    static bool said = false;
    if (said) return;
    said = true;
    Log::info("The game runs silent: " + why);
}

} // namespace

void Audio::open(Output output, const DeviceOpener& openDevice) {
    close();
    if (output == Output::Device) {
        std::string reason = "this build opens none";
        // The opener may replace the default reason, which is used only when no device comes back.
        if (openDevice) current() = openDevice(reason);
        if (!current()) sayOnceThatItRunsSilent("no audio device (" + reason + ")");
    } else {
        sayOnceThatItRunsSilent("this run opens no audio device");
    }
    if (!current()) current() = std::make_unique<SilentDevice>();
    applyMasterVolume();
}

void Audio::close() {
    if (current()) current()->stopAll();
    current().reset();
}

void Audio::use(std::unique_ptr<AudioDevice> device) {
    close();
    current() = std::move(device);
    applyMasterVolume();
}

AudioDevice& Audio::device() {
    if (!current()) {
        current() = std::make_unique<SilentDevice>();
        applyMasterVolume();
    }
    return *current();
}

float Audio::masterVolume() {
    int percent = Stores::preferences().load<int>(kVolumeKey, 100);
    return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
}

void Audio::setMasterVolume(float volume) {
    // Rounds to whole percent: 0.456 is stored as 46 and read back as 0.46.
    int percent = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f));
    Stores::preferences().save<int>(kVolumeKey, percent);
    applyMasterVolume();
}

bool Audio::muted() {
    return Stores::preferences().load<int>(kMutedKey, 0) != 0;
}

void Audio::setMuted(bool muted) {
    Stores::preferences().save<int>(kMutedKey, muted ? 1 : 0);
    applyMasterVolume();
}

void Audio::applyMasterVolume() {
    // Muting leaves the stored volume alone, so unmuting brings it back. With no output open this
    // does nothing, and device() applies the settings when it creates one.
    if (current()) current()->setMasterVolume(muted() ? 0.0f : masterVolume());
}

int Audio::addPlayListener(PlayListener listener) {
    static int next = 1;
    listeners()[next] = std::move(listener);
    return next++;
}

void Audio::removePlayListener(int id) {
    listeners().erase(id);
}

void Audio::notifyPlayed(const AudioClip& clip) {
    // Listeners run in id order. One must not remove itself during the call, as that would
    // invalidate the loop's iterator.
    for (auto& [id, listener] : listeners())
        listener(clip);
}

} // namespace engine
