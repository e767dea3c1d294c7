#include "engine/audio/AudioClip.h"

#include "engine/core/Errors.h"
#include "engine/scene/Assets.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const AudioClip>>& cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    return clips;
}

std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::int64_t le64(const unsigned char* p) {
    return static_cast<std::int64_t>(le32(p)) | (static_cast<std::int64_t>(le32(p + 4)) << 32);
}

struct Format {
    int sampleRate = 0, channels = 0;
    std::int64_t frames = 0;
};

/// The bytes of a clip file read so far: the first `have` of its `total`.
struct Bytes {
    const unsigned char* data = nullptr;
    std::size_t have = 0;
    std::size_t total = 0;
    /// Thrown by at() for bytes that were not read yet.
    struct NotRead {};
    /// @return the n bytes at offset; throws NotRead when they lie beyond those read
    const unsigned char* at(std::size_t offset, std::size_t n) const {
        if (offset + n > have) throw NotRead{};
        return data + offset;
    }
};

/// RIFF/WAVE: a "fmt " chunk of integer PCM (format 1, or 0xFFFE extensible) and a "data" chunk. Only the
/// chunk headers and the format are looked at, so the samples need not have been read.
Format readWav(const Bytes& b, const std::string& file) {
    auto fail = [&](const std::string& what) { return AssetError(file + ": not a PCM WAV clip: " + what); };
    if (b.total < 12 || std::memcmp(b.at(0, 4), "RIFF", 4) != 0 || std::memcmp(b.at(8, 4), "WAVE", 4) != 0)
        throw fail("expected the \"RIFF\"...\"WAVE\" header");
    Format f;
    int blockAlign = 0;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= b.total;) {
        const unsigned char* chunk = b.at(at, 8);
        std::uint32_t size = le32(chunk + 4);
        std::size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > b.total) throw fail("the \"fmt \" chunk is cut short");
            const unsigned char* format = b.at(body, 16);
            std::uint16_t kind = le16(format);
            if (kind != 1 && kind != 0xFFFE) throw fail("expected integer PCM samples (format 1)");
            f.channels = le16(format + 2);
            f.sampleRate = static_cast<int>(le32(format + 4));
            blockAlign = le16(format + 12);
            if (f.channels < 1 || f.sampleRate < 1 || blockAlign < 1)
                throw fail("the \"fmt \" chunk gives no channels, rate or frame size");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) throw fail("expected the \"fmt \" chunk before \"data\"");
            std::size_t available = b.total - body;
            f.frames = static_cast<std::int64_t>(std::min<std::size_t>(size, available) / blockAlign);
            return f;
        }
        at = body + size + (size & 1u);
    }
    throw fail("no \"data\" chunk");
}

/// Ogg Vorbis: the identification header in the first page gives channels and rate; the granule
/// position of the stream's last page is its length in sample frames.
Format readOgg(std::span<const unsigned char> b, const std::string& file) {
    auto fail = [&](const std::string& what) {
        return AssetError(file + ": not an Ogg Vorbis clip: " + what);
    };
    if (b.size() < 27 || std::memcmp(b.data(), "OggS", 4) != 0) throw fail("expected an \"OggS\" page first");
    const std::uint32_t serial = le32(b.data() + 14);
    const std::size_t segments = b[26];
    const std::size_t packet = 27 + segments;
    if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0)
        throw fail("expected the Vorbis identification header in the first page");
    Format f;
    f.channels = b[packet + 11];
    f.sampleRate = static_cast<int>(le32(b.data() + packet + 12));
    if (f.channels < 1 || f.sampleRate < 1) throw fail("the identification header gives no channels or rate");
    for (std::size_t at = b.size() - 27 + 1; at-- > 0;) {
        if (std::memcmp(b.data() + at, "OggS", 4) != 0 || le32(b.data() + at + 14) != serial) continue;
        std::int64_t granule = le64(b.data() + at + 6);
        if (granule < 0) continue; // a page on which no packet ends
        f.frames = granule;
        return f;
    }
    throw fail("no page gives the stream's length");
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::fromBytes(std::string name, std::filesystem::path file,
                                                      std::span<const unsigned char> bytes) {
    auto clip = std::make_shared<AudioClip>();
    const std::string shown = file.filename().empty() ? name : Assets::displayName(file);
    Format f;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        f = readOgg(bytes, shown);
        clip->encoding_ = Encoding::OggVorbis;
    } else {
        f = readWav(Bytes{bytes.data(), bytes.size(), bytes.size()}, shown);
        clip->encoding_ = Encoding::Wav;
    }
    clip->name_ = std::move(name);
    clip->file_ = std::move(file);
    clip->sampleRate_ = f.sampleRate;
    clip->channels_ = f.channels;
    clip->frames_ = f.frames;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& name) {
    auto found = cache().find(name);
    if (found != cache().end()) return found->second;
    std::filesystem::path file = Assets::resolve(name, "");
    if (!file.has_extension()) {
        std::filesystem::path wav = Assets::resolve(name, ".wav");
        file = std::filesystem::exists(wav) ? wav : Assets::resolve(name, ".ogg");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetError("the sound \"" + name + "\" is not a file of assets/ (looked for " +
                         Assets::displayName(file) + ")");
    // A WAV clip's headers come first: its first block is read, and the rest only when the headers go on
    // beyond it (or for Ogg, whose length is on its last page). A whole file is read at once (the file's
    // size, then blocks for anything after it): a byte at a time cost more than the rest of the scene's
    // clips together.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    constexpr std::size_t kBlock = 4096;
    std::vector<unsigned char> bytes(
        sizeError ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, kBlock)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (!sizeError && bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) != 0) {
        try {
            auto clip = std::make_shared<AudioClip>();
            const Format f = readWav(Bytes{bytes.data(), bytes.size(), static_cast<std::size_t>(size)},
                                     Assets::displayName(file));
            clip->encoding_ = Encoding::Wav;
            clip->name_ = name;
            clip->file_ = file;
            clip->sampleRate_ = f.sampleRate;
            clip->channels_ = f.channels;
            clip->frames_ = f.frames;
            cache()[name] = clip;
            return clip;
        } catch (const Bytes::NotRead&) {
        }
    }
    if (!sizeError && bytes.size() < size) {
        const std::size_t at = bytes.size();
        bytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data() + at), static_cast<std::streamsize>(bytes.size() - at));
        bytes.resize(at + static_cast<std::size_t>(in.gcount()));
    }
    for (std::size_t got = in ? kBlock : 0; got == kBlock;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + kBlock);
        in.read(reinterpret_cast<char*>(bytes.data() + at), kBlock);
        got = static_cast<std::size_t>(in.gcount());
        bytes.resize(at + got);
    }
    auto clip = fromBytes(name, file, bytes);
    cache()[name] = clip;
    return clip;
}

void AudioClip::clearCache() {
    cache().clear();
}

} // namespace engine
