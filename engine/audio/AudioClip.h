#pragma once
// A sound clip of assets/ (WAV or Ogg Vorbis): its name, file and format, read from the file's headers.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

/// What the headers of a clip file say; the samples themselves stay with the device that plays them.
/// Immutable once loaded; shared between every source that names it.
class AudioClip {
  public:
    /// The container of a clip file.
    enum class Encoding { Wav, OggVorbis };

    /// @return the clip with this asset name ("sounds/coin"; without an extension ".wav" is tried, then
    /// ".ogg"), read once per process. Throws AssetError naming the file and what was expected when the
    /// name leaves assets/, no such file exists or its headers are not a PCM WAV or an Ogg Vorbis stream
    static std::shared_ptr<const AudioClip> load(const std::string& name);
    /// @return a clip described from the bytes of a file (no cache). Throws AssetError naming `file`
    static std::shared_ptr<const AudioClip> fromBytes(std::string name, std::filesystem::path file,
                                                      std::span<const unsigned char> bytes);
    /// Forget every loaded clip (tests).
    static void clearCache();

    /// @return the asset name the clip was loaded by
    const std::string& name() const { return name_; }
    /// @return the file the clip was read from
    const std::filesystem::path& file() const { return file_; }
    Encoding encoding() const { return encoding_; }
    /// @return samples per second of one channel
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    /// @return sample frames (one sample of every channel) in the clip
    std::int64_t frames() const { return frames_; }
    /// @return the clip's length in seconds at its own rate (pitch 1)
    float length() const { return sampleRate_ > 0 ? static_cast<float>(frames_) / sampleRate_ : 0.0f; }

  private:
    std::string name_;
    std::filesystem::path file_;
    Encoding encoding_ = Encoding::Wav;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
};

} // namespace engine
