// Clip lengths and formats read from WAV and Ogg Vorbis headers, and the clips that are refused.

#include "engine/audio/AudioClip.h"
#include "engine/core/Errors.h"
#include "engine/scene/Assets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using engine::AudioClip;

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the least significant byte first, the order RIFF and Ogg headers use, whatever the
// host's own byte order: 22050, or 0x5622, becomes 22 56 00 00.
void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// Copies the characters without the terminating null, which would shift every field behind a tag.
void put(Bytes& b, const char* text) {
    b.insert(b.end(), text, text + std::char_traits<char>::length(text));
}

/// A PCM WAV of `frames` frames; an odd-sized chunk before "fmt " checks the padding rule.
Bytes wav(int rate, int channels, int frames, bool extraChunk = false) {
    // Without the extra chunk the fields sit at fixed offsets that the refusal cases rely on: the
    // format tag at byte 20 and the "data" tag at byte 36.
    Bytes b;
    put(b, "RIFF");
    // The RIFF size stays 0 although it is wrong for the finished clip, so the accepted cases also
    // require a reader that does not depend on it.
    put32(b, 0);
    put(b, "WAVE");
    if (extraChunk) {
        put(b, "LIST");
        put32(b, 3);
        put(b, "abc");
        // The chunk size of 3 leaves out this pad byte. A reader that skips just 3 bytes lands on
        // the padding and misses "fmt ".
        b.push_back(0);
    }
    put(b, "fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, static_cast<std::uint16_t>(channels));
    put32(b, static_cast<std::uint32_t>(rate));
    put32(b, static_cast<std::uint32_t>(rate * channels * 2));
    put16(b, static_cast<std::uint16_t>(channels * 2));
    put16(b, 16);
    put(b, "data");
    put32(b, static_cast<std::uint32_t>(frames * channels * 2));
    // Resizing fills the samples with zeros, and the byte count has to equal the size just written
    // in the data chunk.
    b.resize(b.size() + static_cast<std::size_t>(frames * channels * 2));
    return b;
}

/// An Ogg page header with one segment holding `packet`.
void oggPage(Bytes& b, std::int64_t granule, std::uint32_t serial, const Bytes& packet) {
    put(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    // The 64-bit granule position goes out as its low half, then its high half, which together
    // make one little-endian number.
    put32(b, static_cast<std::uint32_t>(granule));
    put32(b, static_cast<std::uint32_t>(granule >> 32));
    put32(b, serial);
    // Sequence number and checksum are 0 on every page, so these clips load only while the reader
    // checks neither.
    put32(b, 0);
    put32(b, 0);
    b.push_back(1);
    // A single lacing value describes the packet, so it must stay below 255 bytes; the packets
    // built here have 30, 40 and 10.
    b.push_back(static_cast<unsigned char>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
}

Bytes ogg(int rate, int channels, std::int64_t frames) {
    Bytes id{1};
    put(id, "vorbis");
    put32(id, 0);
    id.push_back(static_cast<unsigned char>(channels));
    put32(id, static_cast<std::uint32_t>(rate));
    // The 16 bytes written so far are padded with zeros to the 30 bytes of a Vorbis identification
    // header.
    id.resize(30);
    Bytes b;
    oggPage(b, 0, 77, id);
    oggPage(b, frames / 2, 77, Bytes(40, 0x55));
    // The final granule position of stream 77 is the clip's frame count: 72000 at 48000 Hz gives
    // 1.5 s, not the half count of the page before.
    oggPage(b, frames, 77, Bytes(40, 0x55));
    oggPage(b, 999999, 78, Bytes(10, 0)); // another stream's page does not count
    return b;
}

} // namespace

TEST(AudioClip, LengthsComeFromTheHeadersOfWavAndOggClips) {
    struct Case {
        const char* what;
        Bytes bytes;
        AudioClip::Encoding encoding;
        int rate, channels;
        std::int64_t frames;
        float seconds;
    };
    // clang-format off
    const Case cases[] = {
        {"mono WAV",                wav(22050, 1, 11025),      AudioClip::Encoding::Wav,       22050, 1, 11025, 0.5f},
        {"stereo WAV, extra chunk", wav(44100, 2, 44100, true), AudioClip::Encoding::Wav,      44100, 2, 44100, 1.0f},
        {"Ogg Vorbis",              ogg(48000, 2, 72000),      AudioClip::Encoding::OggVorbis, 48000, 2, 72000, 1.5f},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::fromBytes("sounds/x", "", c.bytes);
        EXPECT_EQ(clip->encoding(), c.encoding);
        EXPECT_EQ(clip->sampleRate(), c.rate);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frames(), c.frames);
        EXPECT_FLOAT_EQ(clip->length(), c.seconds);
    }
}

TEST(AudioClip, MalformedClipsAreRefusedWithWhatWasExpected) {
    Bytes noData = wav(22050, 1, 10);
    noData.resize(36); // cut before "data"
    Bytes floatWav = wav(22050, 1, 10);
    floatWav[20] = 3; // IEEE float samples
    Bytes notVorbis = ogg(22050, 1, 100);
    // The first page's header takes 28 bytes, so this overwrites the packet type in front of
    // "vorbis".
    notVorbis[28] = 'X';
    // clang-format off
    const std::pair<Bytes, const char*> cases[] = {
        {Bytes{'a', 'b', 'c'},  "\"RIFF\""},
        {noData,                "no \"data\" chunk"},
        {floatWav,              "integer PCM"},
        {notVorbis,             "Vorbis identification header"},
    };
    // clang-format on
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(expected);
        try {
            AudioClip::fromBytes("sounds/bad", "", bytes);
            // Without this line a clip that loads would pass unnoticed, since the checks on the
            // message run only in the handler.
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("sounds/bad"), std::string::npos) << e.what();
        }
    }
}

TEST(AudioClip, ShippedClipsLoadByNameOnceAndNamesStayInsideAssets) {
    engine::Assets::setRoot(STICKRUN_ASSETS_DIR);
    auto coin = AudioClip::load("sounds/coin");
    // Compares the pointers themselves: a second load under the same name has to return the same
    // clip object, not an equal one.
    EXPECT_EQ(coin, AudioClip::load("sounds/coin")) << "loaded once";
    EXPECT_EQ(coin->sampleRate(), 22050);
    EXPECT_GT(coin->length(), 0.1f);
    EXPECT_LT(coin->length(), 1.0f);
    EXPECT_EQ(AudioClip::load("sounds/coin.wav")->frames(), coin->frames());
    // A path that climbs out of the root, an absolute path and a missing file all have to end in
    // the same error type.
    for (const char* bad : {"../CMakeLists", "/etc/passwd", "sounds/none"})
        EXPECT_THROW(AudioClip::load(bad), engine::AssetError) << bad;
}
