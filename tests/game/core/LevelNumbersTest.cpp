// Level numbers out of range, wherever the game meets them: loading a level, reading a scene's Level,
// and the recent level, with the messages a designer sees.

#include "FlowFixture.h"

#include "game/core/FindLazy.h"
#include "game/core/Level.h"
#include "game/core/LevelDatabase.h"
#include "game/core/LevelScenes.h"
#include "game/core/SceneLoader.h"

#include <functional>

using namespace Zemra;
using Lines = std::vector<std::string>;

namespace {

/// @return the build list of the main menu and this many levels
std::vector<std::string> BuildWithLevels(int levels) {
    // The menu comes first and the levels count from 1, so BuildWithLevels(2) gives MainMenu,
    // Level_1, Level_2.
    std::vector<std::string> scenes{"MainMenu"};
    for (int i = 1; i <= levels; ++i)
        scenes.push_back("Level_" + std::to_string(i));
    return scenes;
}

// Returns the name of the scene the loader has chosen. It is read straight after the call, with no
// frame in between, so the cases need no scene files.
std::string LoadLevel(int number) {
    SceneLoader* loader = FindLazy<SceneLoader>();
    loader->LoadLevel(number);
    return loader->NextSceneName();
}

// Joins two answers in one text: the number after clamping, and " last" when IsLast() holds. With
// 5 levels a raw 5 gives "5 last", while a raw 7 gives plain "5", because IsLast() goes by the raw
// number.
std::string ReadLevel(int raw) {
    Level& level = engine::World::current().createObject("Level").addComponent<Level>();
    level.SetLevelNumber(raw);
    return std::to_string(level.LevelNumber()) + (level.IsLast() ? " last" : "");
}

// Reads the store directly and not through RecentLevel(), so the result shows what was saved and
// not what a read would correct. The default of -100 would show that nothing was stored.
std::string SaveRecentLevel(int value) {
    FindLazy<LevelDatabase>()->SetRecentLevel(value);
    return std::to_string(engine::Stores::preferences().load<int>("RecentLevel", -100));
}

// Writes past SetRecentLevel, which would have raised a value such as -2 to 1 before it reached
// the store.
std::string ReadStoredRecentLevel(int stored) {
    engine::Stores::preferences().save<int>("RecentLevel", stored);
    return std::to_string(FindLazy<LevelDatabase>()->RecentLevel());
}

} // namespace

class LevelNumbersTest : public FlowFixture {
  protected:
    /// @return the errors and red lines logged so far, as "error: ..." and "red: ..."
    Lines Messages() const {
        // Keeps errors and lines in the one red colour, in the order they were logged, and leaves
        // out the rest. The error level is tested first, so a coloured error is listed once, as
        // "error: ". Colour markup is stripped so that the expected texts can be plain.
        Lines out;
        for (const auto& e : log.entries()) {
            if (e.level == engine::LogLevel::Error)
                out.push_back("error: " + engine::Log::plainText(e.message));
            else if (engine::Log::colorOf(e.message) == "E22121")
                out.push_back("red: " + engine::Log::plainText(e.message));
        }
        return out;
    }
};

TEST_F(LevelNumbersTest, OutOfRangeNumbersAreClampedWithTheirMessages) {
    // These texts must equal the game's messages letter for letter, so a change of wording there
    // needs the same change here. Loading and saving report an error, while reading a scene's
    // Level reports a red line.
    const std::string loadLow = "error: You tried to load level with number less than 1! I wll load level 1";
    const std::string loadHigh =
        "error: You tried to load level more than count of levels in game! I will load 1 level";
    const std::string readLow = "red: Level number of this level is less than 1! I Will return 1";
    const std::string readHigh =
        "red: Level number if this level is more than levels count! I will return number of last level";
    const std::string saveLow = "error: You try to save recent level less than 1. I will save 1";
    const std::string saveHigh =
        "error: You try to save recent level higher that levels count. I will save last";
    // The run member is a function so that its call can wait until the world, stores and build
    // list of the case are in place. The upper limit is treated differently by each operation:
    // with 5 levels, loading 9 falls back to level 1 but reading 7 gives 5, and with 10 levels,
    // saving 99 stores 10.
    struct Case {
        std::string name;
        int levels;
        std::function<std::string()> run;
        std::string result;
        Lines messages;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"load level 0", 5, [] { return LoadLevel(0); }, "Level_1", {loadLow}},
        {"load a negative level", 5, [] { return LoadLevel(-4); }, "Level_1", {loadLow}},
        {"load beyond the last level falls back to 1", 5, [] { return LoadLevel(9); }, "Level_1", {loadHigh}},
        {"load the last level", 5, [] { return LoadLevel(5); }, "Level_5", {}},
        {"load the first level", 5, [] { return LoadLevel(1); }, "Level_1", {}},
        {"Level beyond the count reads as the last, not last by its raw number",
         5,
         [] { return ReadLevel(7); },
         "5",
         {readHigh}},
        {"unset Level reads as 1", 5, [] { return ReadLevel(-1); }, "1", {readLow}},
        {"Level 0 reads as 1", 5, [] { return ReadLevel(0); }, "1", {readLow}},
        {"Level of the last number is last", 5, [] { return ReadLevel(5); }, "5 last", {}},
        {"Level inside the range", 5, [] { return ReadLevel(3); }, "3", {}},
        {"recent level 0 is saved as 1", 10, [] { return SaveRecentLevel(0); }, "1", {saveLow}},
        {"recent level beyond the count is saved as the last",
         10,
         [] { return SaveRecentLevel(99); },
         "10",
         {saveHigh}},
        {"recent level inside the range", 10, [] { return SaveRecentLevel(4); }, "4", {}},
        {"stored recent level below 1 reads as 1",
         10,
         [] { return ReadStoredRecentLevel(-2); },
         "1",
         {"error: Preference store: the value under \"RecentLevel\" is -2, expected a level number of 1 or "
          "more; "
          "level 1 is used"}},
        {"first run reads recent level 1",
         10,
         [] { return std::to_string(FindLazy<LevelDatabase>()->RecentLevel()); },
         "1",
         {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World caseWorld;
        // New stores for each case drop the recent level that an earlier one saved. Otherwise the
        // first-run case would read the -2 stored just before it and log an error.
        engine::Stores::openInMemory();
        // Replaces the five-level list set by the fixture, as the upper limit is taken from the
        // build list and some cases need 10 levels.
        engine::Scenes::setBuildList(BuildWithLevels(c.levels));
        // Cleared after the setup and before the run, so the comparison below sees the messages of
        // the case alone.
        log.clear();
        EXPECT_EQ(c.run(), c.result);
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(LevelNumbersTest, LevelNumbersParseOnlyFromTheWholeRemainderOfTheName) {
    // clang-format off
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"Level_1", 1},
        {"Level_12", 12},
        {"Level_2147483647", 2147483647},
        {"Level_", std::nullopt},
        {"Level_0", std::nullopt},
        {"Level_07", std::nullopt},
        {"Level_-3", std::nullopt},
        {"Level_+3", std::nullopt},
        {"Level_3a", std::nullopt},
        {"Level_3 ", std::nullopt},
        {"Level_2147483648", std::nullopt},
        {"Level_x", std::nullopt},
        {"level_3", std::nullopt},
        {"MainMenu", std::nullopt},
        {"Bonus_Level_3", std::nullopt},
    };
    // clang-format on
    for (const auto& [name, number] : cases) {
        SCOPED_TRACE(name);
        // The prefix must match exactly and stand at the start, so "level_3" and "Bonus_Level_3"
        // give nothing. What follows must be plain digits without a sign, a leading zero or
        // anything after them. 2147483647 is the largest 32-bit int and is accepted; one more
        // gives no number instead of wrapping round to a negative one.
        EXPECT_EQ(ParseLevelNumber(name, "Level_"), number);
    }
}
