// What the asset checks say about a faulty build list or scene, and the level numbers they fill in.

#include "FlowFixture.h"

#include "game/core/Level.h"

using namespace Zemra;
using Lines = std::vector<std::string>;

using CoreValidatorsTest = FlowFixture;

// Each entry is judged against the name its own position calls for. With the menu and Level_1
// swapped both positions are reported, while a list that skips Level_2 is reported at scenes[2].
// Numbers are compared as written, so "Level_01" does not pass for "Level_1".
TEST_F(CoreValidatorsTest, BuildListIsTheMenuThenLevelsFromOneWithoutGaps) {
    struct Case {
        std::string name;
        std::vector<std::string> scenes;
        Lines errors;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"menu and three levels", {"MainMenu", "Level_1", "Level_2", "Level_3"}, {}},
        {"menu not first",
         {"Level_1", "MainMenu"},
         {"build.json: scenes[0]: expected the main menu \"MainMenu\" first, found \"Level_1\"",
          "build.json: scenes[1]: expected \"Level_1\" (levels are numbered from 1 without gaps), found "
          "\"MainMenu\""}},
        {"a gap",
         {"MainMenu", "Level_1", "Level_3"},
         {"build.json: scenes[2]: expected \"Level_2\" (levels are numbered from 1 without gaps), found "
          "\"Level_3\""}},
        {"a leading zero",
         {"MainMenu", "Level_01"},
         {"build.json: scenes[1]: expected \"Level_1\" (levels are numbered from 1 without gaps), found "
          "\"Level_01\""}},
        {"no level",
         {"MainMenu"},
         {"build.json: scenes: expected at least one level after the main menu, \"Level_1\""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list is compared, so the wording, the number and the order of the errors all
        // count, and a valid list must give none.
        EXPECT_EQ(CheckBuildList(c.scenes, Settings()), c.errors);
    }

    // The expected names are built from the settings: with the prefix "Stage" the first level is
    // "Stage1", without an underscore. The change comes after the cases, which rely on the default
    // names, and it does not reach other tests because the fixture injects new settings for each.
    Settings().mainMenuSceneName = "Title";
    Settings().levelScenePrefix = "Stage";
    EXPECT_EQ(CheckBuildList({"Title", "Stage1", "Stage2"}, Settings()), Lines{});
}

TEST_F(CoreValidatorsTest, ScenesAreCheckedAsTheyLoadAndLevelNumbersFilledFromTheirNames) {
    // A scene object without a Level, for the case where a level scene lacks one.
    const std::string services = R"({"name": "Services", "components": [{"type": "SceneLoader"}]})";
    struct Case {
        std::string scene;
        std::string objects;
        Lines errors;
        // A Level in a scene that is not a level scene gets no number filled in and keeps -1,
        // which sets it apart from the 0 for no active Level.
        int levelNumber; ///< of the first active Level after the load; 0: there is none
    };
    // Holds each scene name the cases load. "Level_x" breaks the numbering on purpose, to test a
    // name that gives no number.
    engine::Scenes::setBuildList(
        {"MainMenu", "Level_1", "Level_2", "Level_3", "Level_4", "Level_5", "Level_12", "Level_x"});
    // Run before the loop so that the errors about the list are logged before the first
    // log.clear(). Logged during a load, they would be counted among that case's errors.
    CheckBuildListOnce(); // this list is faulty, but that is not what this test is about
    // clang-format off
    const std::vector<Case> cases = {
        {"Level_2", R"({"name": "Level", "components": [{"type": "Level"}]})", {}, 2},
        {"Level_12", R"({"name": "Level", "components": [{"type": "Level"}]})", {}, 12},
        {"Level_4",
         R"({"name": "Level", "components": [{"type": "Level", "fields": {"_levelNumber": 4}}]})",
         {},
         4},
        {"Level_x",
         R"({"name": "Level", "components": [{"type": "Level"}]})",
         {"scenes/Level_x.json: Level on \"Level\": the Level has no number and the rest of the scene name "
          "after "
          "\"Level_\" is not a level number (expected digits from 1 without a leading zero, as in "
          "\"Level_1\"); it "
          "is set to 1"},
         1},
        {"Level_3",
         R"({"name": "Level", "components": [{"type": "Level", "fields": {"_levelNumber": 7}}]})",
         {"scenes/Level_3.json: Level on \"Level\": _levelNumber: expected 3 as in the scene name, found 7"},
         7},
        {"Level_1",
         services,
         {"scenes/Level_1.json: expected exactly one Level in a level scene, found none"},
         0},
        {"Level_5",
         R"({"name": "One", "components": [{"type": "Level"}]}, {"name": "Two", "components": [{"type": "Level"}]})",
         {"scenes/Level_5.json: expected exactly one Level in a level scene, found 2 (on \"One\", \"Two\")"},
         5},
        {"Level_2",
         R"({"name": "Level", "active": false, "components": [{"type": "Level"}]})",
         {"scenes/Level_2.json: Level on \"Level\": expected an active and enabled Level, found it switched "
          "off "
          "(the game finds only active ones)"},
         0},
        {"MainMenu",
         R"({"name": "Stray", "components": [{"type": "Level"}]})",
         {"scenes/MainMenu.json: expected no Level in a scene that is not a level scene (named Level_1, "
          "Level_2, "
          "...), found one on \"Stray\""},
         -1},
        {"MainMenu",
         R"({"name": "Bank", "components": [{"type": "PlayerDatabase"}, {"type": "GameStateMachine"}]},
            {"name": "Machine", "components": [{"type": "GameStateMachine"}]},
            {"name": "Bank", "components": [{"type": "PlayerDatabase"}]})",
         {"scenes/MainMenu.json: expected at most one PlayerDatabase (a service: lookups use the first), "
          "found 2 "
          "(on \"Bank\", \"Bank\")",
          "scenes/MainMenu.json: expected at most one GameStateMachine (a service: lookups use the first), "
          "found 2 "
          "(on \"Bank\", \"Machine\")"},
         0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + ": " + c.objects);
        // Some names, such as Level_2 and MainMenu, occur in more than one case with different
        // objects, so the scene is written anew right before it is loaded.
        WriteScene(c.scene, c.objects);
        // Only what the load itself reports may be compared with the case's errors.
        log.clear();
        // A faulty scene is reported but not refused: the load succeeds in every case, even with
        // two Levels or with none.
        EXPECT_TRUE(engine::Scenes::loadNow(c.scene)) << "the scene still loads";
        EXPECT_EQ(Errors(), c.errors);
        const Level* level = world.findFirst<Level>();
        // A number is filled in only where the scene gives none: Level_12 yields 12, but in
        // Level_3 the explicit 7 stays although it is reported as wrong. The switched-off Level is
        // not found, so that case expects 0.
        EXPECT_EQ(level ? level->RawLevelNumber() : 0, c.levelNumber);
        // The player-facing red line of a name that gives no number, besides the validator's error.
        EXPECT_EQ(log.contains("Can`t parse level number from scene name: Level_x. I will set it to 1"),
                  c.scene == "Level_x");
    }
}
