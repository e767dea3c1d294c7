// The outputs. The silent one: voices last as long as their clips at their pitch, loops until stopped, and
// the channel rules shared with the real output (33 overlapping sounds replace the oldest one-shot).

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerDevice.h"
#include "engine/audio/SilentDevice.h"
#include "engine/scene/Assets.h"
#include "engine/store/SaveStore.h"
#include "engine/store/Stores.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using engine::AudioClip;
using engine::SilentDevice;

namespace {

/// A mono clip of `seconds` at 1000 Hz.
std::shared_ptr<const AudioClip> clipOf(float seconds) {
    // Builds a 16-bit WAV in memory and sends it through the ordinary header reader, so the tests
    // need no asset files. At 1000 Hz a frame lasts a millisecond: 0.5 s gives 500 frames and 1000
    // data bytes.
    std::vector<unsigned char> b;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    // The cast drops a fraction of a frame; the lengths used here, 0.5 and 10, convert exactly.
    const auto frames = static_cast<std::uint32_t>(seconds * 1000);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(0);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);
    put16(1);
    put32(1000);
    put32(2000);
    put16(2);
    put16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(frames * 2);
    b.resize(b.size() + frames * 2);
    return AudioClip::fromBytes("sounds/test", "", b);
}

} // namespace

// A voice's duration is the clip length divided by the pitch: 0.5 s at pitch 2 lasts 0.25 s, and
// at the lowest speed of 0.01 it lasts 50 s. Both sides of that moment are probed, so a voice
// ending early fails as surely as one ending late.
TEST(SilentDevice, AVoiceLastsItsClipsLengthDividedByItsPitch) {
    struct Case {
        float length, pitch;
        bool loop;
        double stillPlayingAt, endedAt; ///< endedAt < 0: never ends
    };
    // clang-format off
    const Case cases[] = {
        {0.5f, 1.0f, false, 0.49, 0.5},
        {0.5f, 2.0f, false, 0.24, 0.25},
        {0.5f, 0.5f, false, 0.99, 1.0},
        {0.5f, 1.0f, true,  10.0, -1},
        {0.5f, 0.0f, false, 49.0, 50.0},  // a pitch of 0 plays at the lowest speed, 0.01
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.length << " s at pitch " << c.pitch << (c.loop ? ", looping" : ""));
        SilentDevice device;
        auto clip = clipOf(c.length);
        engine::VoiceId v = device.play(*clip, 1, c.pitch, c.loop);
        // An id of 0 means no voice was started, so the remaining checks would have nothing to
        // observe.
        ASSERT_NE(v, 0u);
        device.advance(c.stillPlayingAt);
        EXPECT_TRUE(device.isPlaying(v));
        if (c.endedAt >= 0) {
            // advance takes a step rather than a point in time, so the second call passes just the
            // difference, such as 1.0 - 0.99 = 0.01 s.
            device.advance(c.endedAt - c.stillPlayingAt);
            EXPECT_FALSE(device.isPlaying(v));
            EXPECT_EQ(device.playingCount(), 0);
        }
        // Ends the looping voice; for the others it checks that stopping a voice that has already
        // ended does no harm.
        device.stop(v);
        EXPECT_FALSE(device.isPlaying(v));
    }
}

TEST(SilentDevice, A33rdOverlappingSoundTakesTheChannelOfTheOldestOneShot) {
    SilentDevice device;
    auto clip = clipOf(10);
    // The loop is started first, so it is the oldest voice of all. Choosing by age alone would
    // sacrifice the music.
    engine::VoiceId music = device.play(*clip, 1, 1, true);
    std::vector<engine::VoiceId> voices;
    // Counting starts at 1 because the loop already holds a channel; together they fill all
    // kChannels.
    for (int i = 1; i < engine::AudioDevice::kChannels; ++i) {
        // A step between the starts gives each one-shot its own age. The steps add up to far less
        // than the 10 s clip, so no voice ends by itself.
        device.advance(0.01);
        voices.push_back(device.play(*clip, 1, 1, false));
    }
    EXPECT_EQ(device.playingCount(), engine::AudioDevice::kChannels);
    // With every channel taken, the new sound has to replace a voice, which is why the count stays
    // the same.
    engine::VoiceId extra = device.play(*clip, 1, 1, false);
    EXPECT_EQ(device.playingCount(), engine::AudioDevice::kChannels);
    EXPECT_TRUE(device.isPlaying(music)) << "the loop is taken last";
    EXPECT_FALSE(device.isPlaying(voices.front())) << "the oldest one-shot gave way";
    EXPECT_TRUE(device.isPlaying(voices[1]));
    EXPECT_TRUE(device.isPlaying(extra));
    device.stop(voices.front()); // a stale id leaves the new sound on its channel alone
    EXPECT_TRUE(device.isPlaying(extra));
    device.stopAll();
    EXPECT_EQ(device.playingCount(), 0);
}

TEST(Audio, TheMasterVolumeAndMuteAreKeptInThePreferenceStore) {
    // An in-memory store starts out empty, so the defaults show and nothing is written to a
    // player's own preferences.
    engine::Stores::openInMemory();
    EXPECT_FLOAT_EQ(engine::Audio::masterVolume(), 1.0f) << "full volume by default";
    EXPECT_FALSE(engine::Audio::muted());
    engine::Audio::use(std::make_unique<SilentDevice>());
    engine::Audio::setMasterVolume(0.42f);
    // The volume is stored as a whole percentage, 0.42 as 42. The fallback of -1 lies outside that
    // range and so would reveal a missing entry.
    EXPECT_EQ(engine::Stores::preferences().load<int>("MasterVolume", -1), 42);
    EXPECT_FLOAT_EQ(engine::Audio::device().masterVolume(), 0.42f);
    engine::Audio::setMuted(true);
    EXPECT_EQ(engine::Stores::preferences().load<int>("AudioMuted", -1), 1);
    // Muting sets the output to 0 but leaves the stored volume at 42, which is how unmuting later
    // brings back 0.42.
    EXPECT_FLOAT_EQ(engine::Audio::device().masterVolume(), 0.0f);
    engine::Audio::use(std::make_unique<SilentDevice>()); // a new output takes the stored values
    EXPECT_FLOAT_EQ(engine::Audio::device().masterVolume(), 0.0f);
    engine::Audio::setMuted(false);
    EXPECT_FLOAT_EQ(engine::Audio::device().masterVolume(), 0.42f);
    // 7.0 is limited to 1.0 before it is stored, hence 100 and not 700.
    engine::Audio::setMasterVolume(7.0f);
    EXPECT_EQ(engine::Stores::preferences().load<int>("MasterVolume", -1), 100) << "clamped";
    engine::Audio::close();
    engine::Stores::close();
}

TEST(MixerDevice, PlaysStopsAndResamplesOnSdlMixerThroughItsFileDriver) {
    // SDL's file driver writing to /dev/null stands in for a sound card, so the real output runs here.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // Both variables must be set before the device opens, because SDL picks its driver at that
    // point. They stay set for the rest of the process.
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    engine::Assets::setRoot(STICKRUN_ASSETS_DIR);
    std::string reason;
    auto device = engine::MixerDevice::open(reason);
    // The device is dereferenced from here on, so a failed open has to end the test, with the
    // reason that open filled in.
    ASSERT_NE(device, nullptr) << reason;
    EXPECT_FALSE(device->silent());
    EXPECT_NE(device->name().find("disk"), std::string::npos) << device->name();
    auto music = AudioClip::load("sounds/music_loop"); // 11.025 kHz mono, converted to the output's format
    // Both voices loop, so neither can run out while the driver plays at its own pace and the
    // counts do not depend on timing.
    engine::VoiceId plain = device->play(*music, 1, 1, true);
    engine::VoiceId fast = device->play(*music, 0.5f, 1.5f, true);
    ASSERT_NE(plain, 0u);
    ASSERT_NE(fast, 0u);
    EXPECT_TRUE(device->isPlaying(plain));
    EXPECT_TRUE(device->isPlaying(fast));
    EXPECT_EQ(device->playingCount(), 2);
    device->setMasterVolume(0.5f);
    device->stop(plain);
    // Stopping one voice must leave the other alone, even though both play the same clip.
    EXPECT_FALSE(device->isPlaying(plain));
    EXPECT_TRUE(device->isPlaying(fast));
    device->stopAll();
    EXPECT_EQ(device->playingCount(), 0);
}
