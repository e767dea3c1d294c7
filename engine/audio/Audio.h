#pragma once
// The process's one audio output, its master volume kept in the preference store, and observers of
// every sound played (the headless report lists them).

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AudioClip;
class AudioDevice;

/// Static only; the game has one thread.
class Audio {
  public:
    /// Which output a run asks for.
    enum class Output {
        Silent, ///< headless runs, tests and benchmarks: nothing is opened
        Device  ///< the machine's audio device, or silence when there is none
    };

    /// Opens the machine's audio device: the device, or null with `reason` set when there is none.
    using DeviceOpener = std::function<std::unique_ptr<AudioDevice>(std::string& reason)>;

    /// Open the output (closing one open before) and apply the stored master volume; Output::Device
    /// asks openDevice for the machine's device (the window module's SDL2_mixer output). Without a
    /// device, and always for Output::Silent, a silent output stands in; the first time in a process
    /// that happens, one line says so in the log.
    static void open(Output output, const DeviceOpener& openDevice = {});
    /// Stop every sound and close the output; the next use opens a silent one.
    static void close();
    /// Use this output (tests, benchmarks); the stored master volume is applied to it.
    static void use(std::unique_ptr<AudioDevice> device);
    /// @return the open output (a silent one when none was opened)
    static AudioDevice& device();

    // master volume (preference store: "MasterVolume" in percent, default 100; "AudioMuted" 0 or 1)
    /// @return the stored master volume, 0..1
    static float masterVolume();
    /// Store the master volume (clamped to 0..1, kept in whole percent) and apply it.
    static void setMasterVolume(float volume);
    /// @return true while the sound is muted
    static bool muted();
    /// Store the mute switch and apply it: muted, every voice plays at volume 0.
    static void setMuted(bool muted);

    // observers
    /// Called with every clip a source starts (looping replays and one-shots included). @return an id
    using PlayListener = std::function<void(const AudioClip& clip)>;
    static int addPlayListener(PlayListener listener);
    static void removePlayListener(int id);
    /// Tell the observers that clip started (called by sources).
    static void notifyPlayed(const AudioClip& clip);

  private:
    static void applyMasterVolume();
};

} // namespace engine
