// Saved values: completion flags, observable containers and their stored entries, values read back from
// a damaged or hand-edited store, and the seed counter.

#include "FlowFixture.h"

#include "engine/core/Time.h"
#include "engine/random/Random.h"
#include "game/core/DataContainer.h"
#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/Level.h"
#include "game/core/LevelCompletionContainer.h"
#include "game/core/LevelDatabase.h"
#include "game/core/PlayerDatabase.h"
#include "game/core/WinState.h"
#include "game/utilities/ZMath.h"

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Zemra;
using Lines = std::vector<std::string>;

class SavedValuesTest : public FlowFixture {
  protected:
    /// @return the blue lines logged so far
    Lines BlueLines() const {
        // Keeps logging order and strips the colour markup, so a test can compare the whole list
        // as plain text.
        Lines out;
        for (const auto& e : log.entries())
            if (engine::Log::colorOf(e.message) == "1982c4") out.push_back(engine::Log::plainText(e.message));
        return out;
    }
};

// The save is made by the LevelDatabase, which subscribes to WinState and takes the number from
// the scene's Level. The separate LevelCompletionContainer sees the result because both go through
// the same store key.
TEST_F(SavedValuesTest, WinSavesTheCompletionOfTheScenesLevelUnderItsKey) {
    LevelCompletionContainer completion;
    EXPECT_FALSE(completion.Get(4)); // a first run: nothing completed

    world.createObject("Level").addComponent<Level>().SetLevelNumber(4);
    // The returned pointer is not needed, but the call is: it brings the database into being
    // before the push, and without it nobody would save on WinState.
    FindLazy<LevelDatabase>();
    FindLazy<GameStateMachine>()->Push<WinState>();

    // The fallback of -1 tells a missing entry apart from a stored 0, which is what Set(4, false)
    // leaves further down.
    EXPECT_EQ(Saves().load<int>("CompletedLevel_4", -1), 1);
    EXPECT_TRUE(completion.Get(4));
    EXPECT_FALSE(completion.Get(3));
    EXPECT_EQ(BlueLines(), (Lines{"Recent level: 4 saved.", "Level: 4 completion saved."}));

    completion.Set(4, false);
    EXPECT_EQ(Saves().load<int>("CompletedLevel_4", -1), 0);
    EXPECT_FALSE(completion.Get(4));
    Saves().save<int>("CompletedLevel_7", 2); // only the flag value counts as completed
    EXPECT_FALSE(completion.Get(7));
}

// With no Level in the world the database's subscriber throws. The machine catches that, logs the
// state and the subscriber's owner, and goes on to the next subscriber.
TEST_F(SavedValuesTest, WinWithoutALevelSavesNothingAndTheOtherSubscribersStillRun) {
    FindLazy<LevelDatabase>();
    GameStateMachine& machine = *FindLazy<GameStateMachine>();
    bool laterSubscriberRan = false;
    // Subscribed after the database, so it only runs if the exception does not end the round of
    // notifications.
    machine.On<WinState>([&] { laterSubscriberRan = true; });
    machine.Push<WinState>();

    EXPECT_TRUE(laterSubscriberRan);
    EXPECT_EQ(Errors(),
              Lines{"Exception in a subscriber of WinState (LevelDatabase): Level db is exists but the "
                    "level is not! Add a level."});
    EXPECT_TRUE(Saves().entries().empty());
    EXPECT_FALSE(Preferences().hasKey("RecentLevel")); // the menu's database saves no recent level
}

TEST_F(SavedValuesTest, ChangedComesBeforeTheSaveAndOnlyForANewInMemoryValue) {
    // Written straight to the store, so the container made next finds 5 stored while its own
    // in-memory value is still 0.
    Saves().save<float>(KeylessFloatContainerKey, 5.0f);
    PlayerDatabase& database = *FindLazy<PlayerDatabase>();
    DataContainer<float>& money = database.MoneyContainer();
    EXPECT_EQ(money.Value(), 5.0f);

    std::vector<std::pair<float, float>> heard; // (value passed, value read inside the event)
    // Value() reads the store, so the second number of each pair shows what was stored at the
    // moment of the event.
    money.Changed.Subscribe([&](float value) { heard.emplace_back(value, money.Value()); });

    money.SetValue(0.0f); // equal to the in-memory 0 of a new container: no event, but stored
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(money.Value(), 0.0f);

    money.SetValue(5.0f);
    money.SetValue(12.5f);
    // On the event for 5 the store still holds the 0 written before, and on the event for 12.5 it
    // still holds 5. Had the save come first, both numbers of each pair would be equal.
    EXPECT_EQ(heard, (std::vector<std::pair<float, float>>{{5.0f, 0.0f}, {12.5f, 5.0f}}));

    // Removes the entry behind the container's back. The in-memory value stays 12.5, so the same
    // write raises no event but has to restore the entry.
    Saves().deleteKey(KeylessFloatContainerKey);
    money.SetValue(12.5f); // no event, saved again
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(Saves().load<float>(KeylessFloatContainerKey, -1.0f), 12.5f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    money.SetValue(nan);
    // A plain == comparison would call NaN different from itself and raise a fourth event; the
    // count stays at two earlier events plus one.
    money.SetValue(nan); // NaN equals NaN
    EXPECT_EQ(heard.size(), 3u);

    DataContainer<int> counter("launches", 0);
    int events = 0;
    counter.Changed.Subscribe([&](int) { ++events; });
    // Init stores 7 although the in-memory value was 0, and does so without raising Changed.
    counter.Init(7);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Saves().load<int>("launches", -1), 7);
}

// An exception from one subscriber must neither reach the caller of SetValue nor stop what follows
// it: the second subscriber still gets the 3, and the save after the event still happens.
TEST_F(SavedValuesTest, ThrowingSubscriberIsLoggedAndTheOthersAndTheSaveStillHappen) {
    DataContainer<int> counter("starts", 0);
    Lines order;
    counter.Changed.Subscribe([&](int) {
        order.push_back("first");
        throw std::runtime_error("label gone");
    });
    counter.Changed.Subscribe([&](int value) { order.push_back("second " + std::to_string(value)); });
    counter.SetValue(3);

    EXPECT_EQ(order, (Lines{"first", "second 3"}));
    EXPECT_EQ(Saves().load<int>("starts", -1), 3);
    EXPECT_EQ(Errors(), Lines{"Exception in a subscriber of Changed of \"starts\": label gone"});
}

// The nested write stores 10 while the outer SetValue(1) is still raising Changed. The outer write
// must then not put its 1 over the newer value.
TEST_F(SavedValuesTest, ASubscriberThatWritesTheKeyAgainHasTheLastWord) {
    DataContainer<int> counter("starts", 0);
    DataContainer<int> sameKey("starts", 0);
    counter.Changed.Subscribe([&](int value) {
        if (value == 1) sameKey.SetValue(10);
    });
    counter.SetValue(1);
    EXPECT_EQ(Saves().load<int>("starts", -1), 10);
    // Value() follows the shared store, so this container reports 10 although it was itself last
    // set to 1.
    EXPECT_EQ(counter.Value(), 10);
}

TEST_F(SavedValuesTest, AWriteFromAChangedSubscriberNeverCancelsTheSaveTheLastWriteIsStored) {
    // The subscriber writes the same key while the outer write raises Changed: whatever it writes, and
    // through whichever container, the value written last is in the store.
    struct Case {
        const char* name;
        bool sameContainer;
        int innerValue;
    };
    // clang-format off
    const Case cases[] = {
        {"the same value, same container",  true,  1},
        {"the same value, other container", false, 1},
        {"another value, same container",   true,  7},
        {"another value, other container",  false, 7},
        {"back to the old value",           true,  0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the entry left by the previous case would satisfy the hasKey check even if
        // the write were lost.
        Saves().deleteKey("writes");
        DataContainer<int> outer("writes", 0);
        DataContainer<int> other("writes", 0);
        bool written = false;
        // Writing a different value to the same container raises Changed again from inside the
        // event. The flag lets only the first call write, which ends the recursion.
        outer.Changed.Subscribe([&](int) {
            if (written) return;
            written = true;
            (c.sameContainer ? outer : other).SetValue(c.innerValue);
        });
        outer.SetValue(1);
        EXPECT_TRUE(Saves().hasKey("writes")) << "always stored";
        // In the last case the value goes 0, 1, 0, so the end value equals the starting one; it
        // must still be stored and not be taken for no change.
        EXPECT_EQ(Saves().load<int>("writes", -1), c.innerValue);
    }
}

// Containers built without a key use one key per value type, so every keyless int container reads
// and writes the same entry. A new one therefore shares its value with the existing ones unless it
// is given a key.
TEST_F(SavedValuesTest, KeylessContainersOfATypeShareOneStoredValue) {
    world.createObject("Level").addComponent<Level>().SetLevelNumber(2);
    LevelDatabase& database = *FindLazy<LevelDatabase>();
    DataContainer<int> reloadsCount(0); // the player's counter, built the same way
    DataContainer<float> money(0.0f);

    EXPECT_TRUE(reloadsCount.IsEmpty());
    // Each round reads the stored count and writes one more: 0 to 1, 1 to 2, 2 to 3. The
    // database's container never takes part, yet shows 3.
    for (int press = 1; press <= 3; ++press)
        reloadsCount.SetValue(reloadsCount.Value() + 1);
    EXPECT_EQ(database.PassedLevels1.Value(), 3); // the level label shows 3 + 1
    EXPECT_FALSE(database.PassedLevels1.IsEmpty());
    EXPECT_EQ(money.Value(), 0.0f); // floats have a key of their own

    // Comparing the whole store also proves that reading the money container created no entry for
    // it.
    EXPECT_EQ(Saves().toJson(), (engine::Json{{"Zemra::DataContainer<int>", 3}}));
    EXPECT_EQ(std::string(DataContainer<int>::KeylessKey()), "Zemra::DataContainer<int>");
    EXPECT_EQ(std::string(DataContainer<float>::KeylessKey()), "Zemra::DataContainer<float>");

    // Clearing through one container empties the other too, and its value falls back to the
    // default 0.
    database.PassedLevels1.Clear();
    EXPECT_TRUE(reloadsCount.IsEmpty());
    EXPECT_EQ(reloadsCount.Value(), 0);
}

// Each case stores a bad value directly and reads it through a new container. The read has to give
// the default and log one error. The checks for non-finite floats and negative ints are on the
// value; a wrong type is reported by the store with its own message.
TEST_F(SavedValuesTest, StoredValuesThatMakeNoSenseReadAsTheDefaultWithAnErrorNamingTheKey) {
    struct Case {
        std::string name;
        std::function<void()> store;
        std::function<std::string()> read;
        std::string result;
        Lines errors;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"infinite money",
         [] { engine::Stores::saves().save<float>(KeylessFloatContainerKey, INFINITY); },
         [] { return std::to_string(static_cast<int>(DataContainer<float>(0.0f).Value())); },
         "0",
         {"Save store: the value under \"Zemra::DataContainer<float>\" is inf, expected a finite number; the "
          "default 0 is used"}},
        {"NaN money",
         [] { engine::Stores::saves().save<float>(KeylessFloatContainerKey, NAN); },
         [] { return std::to_string(static_cast<int>(DataContainer<float>(0.0f).Value())); },
         "0",
         {"Save store: the value under \"Zemra::DataContainer<float>\" is nan, expected a finite number; the "
          "default 0 is used"}},
        {"negative level-start counter",
         [] { engine::Stores::saves().save<int>(KeylessIntContainerKey, -4); },
         [] { return std::to_string(DataContainer<int>(0).Value()); },
         "0",
         {"Save store: the value under \"Zemra::DataContainer<int>\" is -4, expected a count of 0 or more; "
          "the "
          "default 0 is used"}},
        {"negative seed counter",
         [] { engine::Stores::saves().save<int>("_seed", -1); },
         [] { return std::to_string(DataContainer<int>("_seed", 0).Value()); },
         "0",
         {"Save store: the value under \"_seed\" is -1, expected a count of 0 or more; the default 0 is "
          "used"}},
        {"money of another type is left to the store's own check",
         [] { engine::Stores::saves().save<std::string>(KeylessFloatContainerKey, "lots"); },
         [] { return std::to_string(static_cast<int>(DataContainer<float>(0.0f).Value())); },
         "0",
         {"In-memory store: key 'Zemra::DataContainer<float>' holds text, read as float; the default is "
          "used"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case keeps the entry count at one and stops an earlier bad value
        // from causing an error here.
        engine::Stores::openInMemory();
        c.store();
        log.clear();
        // The read has to come before the error check, as it is the read that logs.
        EXPECT_EQ(c.read(), c.result);
        EXPECT_EQ(Errors(), c.errors);
        // Reading does not repair the store, so the bad entry is still there after the default was
        // returned.
        EXPECT_EQ(engine::Stores::saves().entries().size(), 1u)
            << "the stored entry is kept until the next write";
    }
}

// Init multiplies the frame time in milliseconds by the stored counter, drops the fraction, seeds
// the generator with the result and then saves the counter plus one.
TEST_F(SavedValuesTest, SeedCounterGoesUpOncePerLaunchAndSeedsFromTheFrameTime) {
    Frames(1); // the first scene has run a frame: its delta time is 1/60 s
    const float frame = engine::Time::deltaTime();

    Utilities::ZMath::Init(); // a first run
    EXPECT_EQ(Saves().load<int>("_seed", -1), 1);
    // The counter was 0 at the time of seeding, so the product and the seed are 0 whatever the
    // frame time.
    EXPECT_EQ(engine::Random::lastSeed(), 0u);

    Utilities::ZMath::Init();
    EXPECT_EQ(Saves().load<int>("_seed", -1), 2);
    // The counter is now 1: 1/60 s is about 16.67 ms, and cutting off the fraction gives a seed of
    // 16.
    EXPECT_EQ(engine::Random::lastSeed(), static_cast<std::uint32_t>(std::trunc(double(frame) * 1000.0)));

    // Far along, the product passes the range of int: it is computed whole and the generator takes its
    // low 32 bits.
    Saves().save<int>("_seed", 1'000'000'000);
    Utilities::ZMath::Init();
    const double product = std::trunc(double(frame) * 1000.0 * 1'000'000'000.0);
    // The product is about 16.67 billion. Taking out 2^32 three times leaves roughly 3.78 billion,
    // which fits 32 unsigned bits. Casting the double directly would be undefined, hence the fmod
    // first.
    EXPECT_EQ(engine::Random::lastSeed(), static_cast<std::uint32_t>(std::fmod(product, 4294967296.0)));
    EXPECT_EQ(Saves().load<int>("_seed", -1), 1'000'000'001);

    // Adding one to INT_MAX would be signed overflow, which is undefined in C++, so the counter
    // has to wrap to 0 before that.
    Saves().save<int>("_seed", INT_MAX);
    Utilities::ZMath::Init();
    EXPECT_EQ(Saves().load<int>("_seed", -1), 0) << "the counter starts over instead of overflowing";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}
