// Clip players: the choice of clip, playing at the first frame or after a delay, looping by re-play at
// a clip's end, music that comes over once across scene loads, and the sounds of the run's events.

#include "game/audio/AudioPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentDevice.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/Assets.h"
#include "game/audio/CrossSceneAudio.h"
#include "game/audio/GameStateSounds.h"
#include "game/audio/PlayOnKickOut.h"
#include "game/audio/RegisterAudioClasses.h"
#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/LoseState.h"
#include "game/core/RunningState.h"
#include "game/core/WinState.h"
#include "game/track/Passenger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Zemra::Audio::AudioData;
using Zemra::Audio::AudioPlayer;
using Zemra::Audio::CrossSceneAudio;

namespace {

// Starts clips through a silent device and checks which ones were played, in what order and when.
// A listener on the global audio notes each started clip's short name and the time, and the tests
// run frames at 60 a second and compare those lists. Device, listener and audio system are set up
// anew for each test and taken down afterwards. The later tests add the components that decide
// when a player sounds: across scene loads, at the end of a run and when a passenger is thrown.
struct AudioPlayerTest : ::testing::Test {
    void SetUp() override {
        engine::Log::setTerminalEcho(false);
        engine::Assets::setRoot(STICKRUN_ASSETS_DIR);
        Zemra::Audio::RegisterAudioClasses();
        engine::Audio::use(std::make_unique<engine::SilentDevice>());
        // The listener captures this fixture, so it has to be removed before the fixture is
        // destroyed; the number returned here is what TearDown needs for that.
        listener = engine::Audio::addPlayListener([this](const engine::AudioClip& c) {
            played.push_back(shortName(c.name()));
            // Unscaled time keeps the measured gaps in real frame time, whatever the time scale
            // is.
            times.push_back(world.clock().unscaledTime);
        });
        world.addSystem(&system);
        // A fixed seed makes the random choice of clips the same in each run.
        engine::Random::seed(11);
    }
    void TearDown() override {
        engine::Audio::removePlayListener(listener);
        // The world holds the system by address, and the system, declared after the world, is
        // destroyed before it. So it is taken out here.
        world.removeSystem(&system);
        engine::Audio::close();
    }
    // Cuts up to the first slash: "sounds/coin" becomes "coin". Without a slash find gives npos,
    // npos + 1 wraps to 0, and the whole name is returned.
    static std::string shortName(const std::string& name) { return name.substr(name.find('/') + 1); }
    /// Clips by short name: "coin", "pick", ...
    static engine::SettingsRef<AudioData> data(const std::vector<std::string>& names) {
        engine::SettingsRef<AudioData> ref;
        ref.asset = std::make_shared<AudioData>();
        for (const auto& n : names)
            ref.asset->clips.push_back({engine::AudioClip::load("sounds/" + n)});
        return ref;
    }
    template <class T = AudioPlayer>
    T& player(const std::vector<std::string>& clips, const std::string& name = "player") {
        // The component exists before its clips are set. That works because no frame runs in
        // between, so a player that starts by itself already has its list when its first frame
        // comes.
        auto& p = world.createObject(name).addComponent<T>();
        p.audioResource = data(clips);
        return p;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(1.0f / 60);
    }
    engine::World world;
    engine::AudioSystem system;
    std::vector<std::string> played;
    // times[i] belongs to played[i] as long as a test clears neither list; those that clear played
    // don't read the times.
    std::vector<double> times;
    int listener = 0;
};

} // namespace

// With one distinct clip the wish for a different one can't be met, so Play has to repeat it
// instead of searching on. The list with "coin" twice has two entries but still one clip, so
// counting entries is not enough to notice this.
TEST_F(AudioPlayerTest, ClipChoiceNeverRepeatsWhenAskedAndNeverWaitsForAClipThatCannotCome) {
    struct Case {
        const char* what;
        std::vector<std::string> clips;
        bool alwaysDifferent;
        std::vector<std::string> expected; ///< empty: alternating, starting with either
    };
    // clang-format off
    const Case cases[] = {
        {"two clips, always different",        {"coin", "pick"},         true,  {}},
        {"one clip, always different",         {"coin"},                 true,  {"coin", "coin", "coin", "coin"}},
        {"one clip twice, always different",   {"coin", "coin"},         true,  {"coin", "coin", "coin", "coin"}},
        {"one clip",                           {"coin"},                 false, {"coin", "coin", "coin", "coin"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is shared by the cases, and the count of 4 below is for this one alone.
        played.clear();
        AudioPlayer& p = player(c.clips);
        p.clipsAlwaysDifferent = c.alwaysDifferent;
        frames(1);
        for (int i = 0; i < 4; ++i)
            p.Play();
        ASSERT_EQ(played.size(), 4u);
        if (c.expected.empty()) {
            // With two clips, no equal neighbours means strict alternation. The first clip is left
            // open, as it is drawn at random.
            for (std::size_t i = 1; i < played.size(); ++i)
                EXPECT_NE(played[i], played[i - 1]) << "play " << i;
        } else {
            EXPECT_EQ(played, c.expected);
        }
        world.destroy(p.gameObject());
    }
}

TEST_F(AudioPlayerTest, AnEmptyListOrNoListPlaysNothingAndSaysWhy) {
    AudioPlayer& empty = player({});
    AudioPlayer& none = player({});
    // No list at all, unlike the other player, whose list exists but is empty. The two fail
    // differently: the empty one when a clip is chosen, this one already when the list is reached
    // for.
    none.audioResource = {};
    frames(1);
    try {
        empty.Play();
        ADD_FAILURE() << "played";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "You trying to get random element from null or empty list!");
    }
    EXPECT_THROW(none.Play(), engine::MissingReferenceError);
    EXPECT_TRUE(played.empty());
}

TEST_F(AudioPlayerTest, PlaysAtTheFirstFrameOrAfterADelayOfGameTime) {
    AudioPlayer& onStart = player({"coin"}, "on start");
    onStart.playOnStart = true;
    AudioPlayer& later = player({"pick"}, "later");
    frames(1);
    EXPECT_EQ(played, (std::vector<std::string>{"coin"}));
    EXPECT_FALSE(onStart.audioSource->playOnAwake) << "its source no longer plays on enable";
    // 2 s are 120 frames. After 119 nothing more has sounded, and two frames later both calls
    // have. The second call neither replaces the first nor is dropped.
    later.Play(2);
    later.Play(2);
    frames(119);
    EXPECT_EQ(played.size(), 1u);
    frames(2);
    EXPECT_EQ(played, (std::vector<std::string>{"coin", "pick", "pick"})) << "each call schedules one play";
}

TEST_F(AudioPlayerTest, ALoopedPlayerPlaysAgainWhenItsClipHasHadTimeToEnd) {
    AudioPlayer& p = player({"coin"});
    p.isLooped = true;
    p.playOnStart = true;
    const float length = engine::AudioClip::load("sounds/coin")->length();
    // Plays are due at 0, 1, 2 and 3 clip lengths, so 3.5 lengths hold four. The extra half leaves
    // room for the frames lost to rounding.
    frames(static_cast<int>(3.5f * length * 60));
    ASSERT_EQ(played.size(), 4u) << "the first play and three re-plays";
    // A re-play can only happen on a frame, so it may come up to 1/60 s after the clip's exact
    // end. The tolerance is that one frame.
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], length, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(p.audioSource->isPlaying());
    engine::Time::setTimeScale(0);
    const std::size_t before = played.size();
    frames(60);
    EXPECT_EQ(played.size(), before) << "a time scale of 0 stops the re-arming";
    // The time scale is global, so leaving it at 0 would stop game time for the tests that follow.
    engine::Time::setTimeScale(1);
}

TEST_F(AudioPlayerTest, TheCrossScenePlayerIsKeptOnceAcrossTwoLoadsAndPlaysOn) {
    // Each load builds its own music player with the same settings, so three are created in total.
    // A single entry in played means that the one from the first load survives and the later
    // copies go away without having sounded.
    auto scene = [&] {
        CrossSceneAudio& music = player<CrossSceneAudio>({"music_loop"}, "music");
        music.playOnStart = true;
        music.isLooped = true;
    };
    world.replaceScene("First", scene);
    frames(2);
    world.replaceScene("Second", scene);
    frames(2);
    world.replaceScene("Third", scene);
    frames(2);
    auto all = world.findAll<CrossSceneAudio>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0]->audioSource->isPlaying());
    EXPECT_EQ(played, (std::vector<std::string>{"music_loop"})) << "never restarted";
}

TEST_F(AudioPlayerTest, TheEndOfARunSoundsTheWinOrTheLoss) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "lose");
        world.replaceScene(win ? "Won" : "Lost", [&] {
            AudioPlayer& w = player({"win"}, "win");
            AudioPlayer& l = player({"lose"}, "lose");
            auto& sounds = world.createObject("sounds").addComponent<Zemra::Audio::GameStateSounds>();
            sounds._win = &w;
            sounds._lose = &l;
        });
        // One frame runs before the states are pushed, so the components have started by the time
        // the run ends.
        frames(1);
        played.clear();
        auto* gsm = Zemra::FindLazy<Zemra::GameStateMachine>();
        // The run is pushed first and its end on top. The exact comparison below also shows that
        // the running state makes no sound and that the other ending's player stays silent.
        gsm->Push<Zemra::RunningState>();
        if (win)
            gsm->Push<Zemra::WinState>();
        else
            gsm->Push<Zemra::LoseState>();
        // No frame runs after the push, so the sound has to be started during it.
        EXPECT_EQ(played, (std::vector<std::string>{win ? "win" : "lose"}));
    }
}

TEST_F(AudioPlayerTest, AThrownPassengerSoundsOnceAndASoundWithoutAPassengerSaysWhy) {
    // The "thrown" sound sits on a child of the passenger; it plays in the frame after the kick-out,
    // once, however long the passenger lies there.
    engine::SceneObject& passenger = world.createObject("passenger");
    auto& rider = passenger.addComponent<Zemra::Passenger>();
    AudioPlayer& thrown = player({"passenger_thrown"}, "thrown sound");
    // PlayOnKickOut looks for its passenger upwards in the hierarchy, so this link is what ties
    // the sound to the rider.
    thrown.transform().setParent(&passenger.transform(), false);
    thrown.gameObject().addComponent<Zemra::Audio::PlayOnKickOut>();
    engine::LogCapture log;
    frames(3);
    EXPECT_TRUE(played.empty()) << "riding or waiting, it is silent";
    rider.IsKickedOut(true);
    frames(1);
    EXPECT_EQ(played, (std::vector<std::string>{"passenger_thrown"}));
    // The passenger stays kicked out for these 30 frames, so a component that went by the state
    // and not by its change would play again.
    frames(30);
    EXPECT_EQ(played.size(), 1u) << "once";

    auto& alone = world.createObject("alone").addComponent<Zemra::Audio::PlayOnKickOut>();
    // The player is added after the component that uses it, which works because both are there
    // before the next frame.
    alone.gameObject().addComponent<AudioPlayer>().audioResource = data({"passenger_thrown"});
    frames(2);
    EXPECT_EQ(played.size(), 1u);
    int said = 0;
    // Each match adds 1. Two frames have run, so a total of 1 means the error is reported once and
    // not in each frame.
    for (const auto& e : log.of(engine::LogLevel::Error))
        said += e.message.find("PlayOnKickOut on \"alone\" has no Passenger above it") != std::string::npos;
    EXPECT_EQ(said, 1);
}
