// Layer names and the collision matrix, from the default and from a settings asset.

#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine::physics {
namespace {

// With no asset the matrix starts fully open: a pair of layers stops colliding only when an asset
// lists it.
TEST(LayerSettings, DefaultNamesOnlyLayerZeroAndEverythingCollides) {
    const LayerSettings layers;
    EXPECT_EQ(layers.nameToLayer("Default"), 0);
    EXPECT_EQ(layers.layerToName(0), "Default");
    EXPECT_EQ(layers.layerToName(31), "");
    EXPECT_FALSE(layers.nameToLayer("").has_value());
    for (int a = 0; a < LayerSettings::kLayerCount; ++a)
        EXPECT_EQ(layers.collisionMask(a), kAllLayers);
    // Layer 31 is accepted above and 32 is refused here: a number past the end throws instead of
    // answering false.
    EXPECT_THROW(layers.collides(0, 32), PhysicsError);
}

TEST(LayerSettings, AssetNamesLayersAndIgnoresPairsBothWays) {
    // A name's position in the array is its layer number, so Ground is 2, Player 3, Stick 4 and
    // Pickup 5. The checks below use these numbers.
    const auto asset = nlohmann::json::parse(R"({
        "layers": ["Default", "", "Ground", "Player", "Stick", "Pickup"],
        "ignore": [["Player", "Stick"], ["Stick", "Stick"]],
        "ignoreTriggers": [["Pickup", "Ground"]]
    })");
    const LayerSettings layers = LayerSettings::fromJson(asset, "layers.json");
    EXPECT_EQ(layers.nameToLayer("Stick"), 4);
    EXPECT_EQ(layers.layerToName(5), "Pickup");
    EXPECT_EQ(layers.layerToName(1), "");
    EXPECT_FALSE(layers.nameToLayer("Water").has_value());
    // The asset lists Player with Stick once, in one order; both orders of the query must see it,
    // or the outcome would depend on which collider comes first.
    EXPECT_FALSE(layers.collides(3, 4));
    EXPECT_FALSE(layers.collides(4, 3));
    EXPECT_FALSE(layers.collides(4, 4));
    // Ignoring Stick against itself must not spill over to other layers: Player still meets
    // Player, and Ground still meets Stick.
    EXPECT_TRUE(layers.collides(3, 3));
    EXPECT_TRUE(layers.collides(2, 4));
    // The mask form must agree with the pairwise answers: layer 4 loses bit 3 through the Player
    // pair and bit 4 through the pair with itself, and keeps the rest.
    EXPECT_EQ(layers.collisionMask(4), kAllLayers & ~layerBit(3) & ~layerBit(4));
    EXPECT_EQ(layers.maskOf({"Ground", "Pickup"}), layerBit(2) | layerBit(5));
    // Trigger-ignored pairs still collide as solids; triggers on either layer leave the other alone.
    EXPECT_TRUE(layers.collides(2, 5));
    EXPECT_FALSE(layers.triggers(2, 5));
    EXPECT_FALSE(layers.triggers(5, 2));
    EXPECT_TRUE(layers.triggers(5, 5));
    EXPECT_FALSE(layers.triggers(3, 4)) << "a pair that does not collide does not trigger either";
    EXPECT_EQ(layers.triggerMask(5), kAllLayers & ~layerBit(2));
    // Stick has no entry under ignoreTriggers, so its trigger mask is just its collision mask,
    // with bits 3 and 4 already cleared.
    EXPECT_EQ(layers.triggerMask(4), layers.collisionMask(4));
    // An unknown name throws rather than being skipped, so a misspelt layer can't quietly give a
    // smaller mask.
    EXPECT_THROW(layers.maskOf({"Water"}), PhysicsError);
}

// One malformed settings text with what its error must say. The place is a slash-separated path
// into the asset when the content is wrong, or a line and column when the text itself is refused.
struct BadAsset {
    std::string text;
    const char* place;    ///< the place the message must name
    const char* expected; ///< a fragment of what the message says was expected or found
};

// The column of the nesting row can be counted: the object is level 1 and the array at column 12
// is level 2, so the bracket at column 211 opens level 201, the first one past the limit of 200.
// In the 1e400 row, column 24 is where the number begins.
TEST(LayerSettings, BadAssetsNameFilePlaceAndExpectation) {
    // clang-format off
    const BadAsset rows[] = {
        {R"({"layers": ["Default", "Player"], "ignore": [["Player", "Player"], ["Playr", "Player"]]})",
         "/ignore/1/0", "unknown layer name \"Playr\""},
        {R"({"layers": ["Default", "Player"], "ignore": [["Player"]]})", "/ignore/0", "pair"},
        {R"({"layers": ["Default", "Player"], "ignoreTriggers": [["Player", "Stick"]]})", "/ignoreTriggers/0/1",
         "unknown layer name \"Stick\""},
        {R"({"layers": ["Default"], "ignoreTriggers": {}})", "/ignoreTriggers", "array of [layer, layer] pairs"},
        {R"({"layers": ["Default", 7]})", "/layers/1", "string"},
        {R"({"layers": ["Default", "Player", "Ground", "Player"]})", "/layers/3", "used twice"},
        {R"({"layers": ["Default"], "colide": []})", "/colide", "unknown entry"},
        {R"({"ignore": []})", "/layers", "missing"},
        {R"([1, 2])", "/", "object"},
        {R"({"layers": ["Default", 1e400]})", "line 1, column 24", "the number 1e400 is beyond the range"},
        {R"({"layers": ["Default", "A\u0000B", "A\u0000B"]})", "/layers/2", "layer name \"A\\u0000B\" is used twice"},
        {R"({"layers": [)" + std::string(300, '[') + "]}", "line 1, column 211", "nest deeper than 200 levels"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The message has to be read, so the error is caught by hand. The failure line is reached
        // only when parse returns normally.
        try {
            LayerSettings::parse(row.text, "resources/Layers.json");
            ADD_FAILURE() << "no error";
        } catch (const LayerSettingsError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("resources/Layers.json"), std::string::npos) << message;
            // The colon on each side makes the whole place match: a bare "/" would otherwise be
            // found inside any longer path.
            EXPECT_NE(message.find(std::string(": ") + row.place + ":"), std::string::npos) << message;
            EXPECT_NE(message.find(row.expected), std::string::npos) << message;
        }
    }

    // Builds the names L0 to L32, which is 33 names for layers 0 to 31. They are all different, so
    // the duplicate-name check can't be what refuses them.
    std::string tooMany = R"({"layers": [)";
    for (int i = 0; i < 33; ++i)
        tooMany += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
    // The closing brackets are added here, so the JSON is well formed and the error has to come
    // from the layer count.
    EXPECT_THROW(LayerSettings::fromJson(nlohmann::json::parse(tooMany + "]}"), "x"), LayerSettingsError);
}

TEST(LayerSettings, FilesThatCannotBeReadAreErrorsNamingThePath) {
    // The process id keeps test runs that happen at the same time out of each other's files.
    const auto folder =
        std::filesystem::temp_directory_path() / ("stickrun-layers-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto good = folder / "Good.json";
    const auto broken = folder / "Broken.json";
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before loadFile opens it.
    std::ofstream(good) << R"({"layers": ["Default", "Ground"], "ignore": [["Ground", "Ground"]]})";
    std::ofstream(broken) << R"({"layers": ["Default", )";

    // Ground is layer 1 and ignores itself. The default settings would answer true, so false
    // proves that the file's content was used.
    EXPECT_FALSE(LayerSettings::loadFile(good).collides(1, 1));
    // One file exists but stops in the middle of its array, the other was never created. Both must
    // give the same error type, with the path in the message.
    for (const auto& path : {broken, folder / "Missing.json"}) {
        try {
            LayerSettings::loadFile(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const LayerSettingsError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
    // The checks above don't end the test when they fail, so the folder is still removed after a
    // failed one.
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace engine::physics
