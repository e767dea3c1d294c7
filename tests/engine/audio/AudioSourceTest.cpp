// Sources on scene objects: play, stop, one-shots over the main clip, sounds that end with their object,
// and a source kept across scene loads that plays on.

#include "engine/audio/components/AudioSource.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentDevice.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives each test a silent output, a world with the audio system and two loaded clips. A listener
// notes the name of every clip that starts, so tests can tell a sound that plays on from one that
// was restarted.
struct AudioSourceTest : ::testing::Test {
    void SetUp() override {
        engine::Log::setTerminalEcho(false);
        engine::Assets::setRoot(STICKRUN_ASSETS_DIR);
        engine::Audio::use(std::make_unique<engine::SilentDevice>());
        listener = engine::Audio::addPlayListener(
            [this](const engine::AudioClip& c) { played.push_back(c.name()); });
        world.addSystem(&system);
        coin.asset = engine::AudioClip::load("sounds/coin");
        click.asset = engine::AudioClip::load("sounds/button_click");
    }
    void TearDown() override {
        // The listener captures this fixture while Audio is static and outlives it, so it has to
        // be removed before the fixture goes.
        engine::Audio::removePlayListener(listener);
        // Members are destroyed in reverse order, the system before the world, so the world must
        // let go of it first.
        world.removeSystem(&system);
        engine::Audio::close();
    }
    engine::AudioSource& source(const std::string& name = "source") {
        auto& s = world.createObject(name).addComponent<engine::AudioSource>();
        s.clip = coin;
        return s;
    }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame instead of cutting off: 0.55 s becomes 33
        // frames.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            world.frame(1.0f / 60);
    }
    engine::World world;
    engine::AudioSystem system;
    engine::AudioClipRef coin, click;
    std::vector<std::string> played;
    int listener = 0;
};

} // namespace

TEST_F(AudioSourceTest, TheMainClipPlaysForItsLengthAndOneShotsOverlapIt) {
    engine::AudioSource& s = source();
    s.play();
    s.playOneShot(click);
    s.playOneShot(click);
    EXPECT_TRUE(s.isPlaying());
    // The main clip and two clicks hold a voice each: a one-shot replaces neither the main clip
    // nor an earlier one-shot.
    EXPECT_EQ(engine::Audio::device().playingCount(), 3);
    EXPECT_EQ(played,
              (std::vector<std::string>{"sounds/coin", "sounds/button_click", "sounds/button_click"}));
    // The extra 0.05 s is three frames, enough to cover the rounding to whole frames.
    seconds(coin->length() + 0.05f);
    EXPECT_FALSE(s.isPlaying()) << "ended with its clip";
    s.play();
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    s.clip = {};
    s.play(); // nothing to play
    // Three starts from before plus the replayed coin make four; playing with an empty clip adds
    // none.
    EXPECT_EQ(played.size(), 4u);
}

TEST_F(AudioSourceTest, SoundsEndWithTheirObjectAndPlayOnEnableStartsThemAgain) {
    engine::AudioSource& s = source();
    // A looping sound cannot run out, so silence further down can only come from the object being
    // switched off or removed.
    s.loop = true;
    s.playOnAwake = true;
    // The component was enabled before playOnAwake was set, so the object is switched off and on
    // to enable it again.
    s.gameObject().setActive(false);
    s.gameObject().setActive(true);
    EXPECT_TRUE(s.isPlaying()) << "played on enable";
    s.gameObject().setActive(false);
    EXPECT_EQ(engine::Audio::device().playingCount(), 0);
    s.gameObject().setActive(true);
    world.destroy(s.gameObject());
    // Removal hooks run at the end of a frame, so the voice is counted after one has passed.
    world.frame(1.0f / 60);
    EXPECT_EQ(engine::Audio::device().playingCount(), 0);
}

TEST_F(AudioSourceTest, ASourceKeptAcrossSceneLoadsPlaysOnWhileTheOthersStop) {
    engine::AudioSource& music = source("music");
    music.loop = true;
    music.play();
    // Marks the object to survive replaceScene; the effect's object is left unmarked and goes with
    // the first replacement.
    world.dontDestroyOnLoad(music.gameObject());
    engine::AudioSource& effect = source("effect");
    effect.clip.asset = engine::AudioClip::load("sounds/melt_hiss");
    effect.play();
    for (const char* scene : {"First", "Second"})
        world.replaceScene(scene, [&] { world.createObject("scenery"); });
    world.frame(1.0f / 60);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(engine::Audio::device().playingCount(), 1);
    // The two entries are the first starts of the music and the effect; a restart in either scene
    // would have added a third.
    EXPECT_EQ(played.size(), 2u) << "the music was not restarted";
}
