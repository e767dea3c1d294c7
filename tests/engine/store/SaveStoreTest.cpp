// Values in a save store: round trips through the file, defaults, deletion, type mismatches and
// rows of a file that do not read as values.

#include "engine/store/SaveStore.h"
#include "StoreTestSupport.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <variant>

namespace engine {
namespace {

using test::TempFolder;
using Value = std::variant<int, float, bool, std::string>;

// Picks the SaveStore::save overload from the alternative the variant holds at run time: the
// visitor is instantiated once per type, so an int inside value reaches save as an int.
void save(SaveStore& store, const std::string& key, const Value& value) {
    std::visit([&](const auto& v) { store.save(key, v); }, value);
}

// Loads key as the type of like, with like as the default.
Value load(const SaveStore& store, const std::string& key, const Value& like) {
    // Each instantiation wraps its result in a Value because std::visit demands one return type
    // for every alternative. A failed load hands back like itself, so callers choose a default
    // that tells the two outcomes apart.
    return std::visit([&](const auto& v) { return Value(store.load(key, v)); }, like);
}

// Floats compare by their bits, so that -0 and the last bit of a fraction count.
bool sameValue(const Value& a, const Value& b) {
    // Comes before the std::get below, which would throw if b held another type. It also keeps 1,
    // 1.0f and true apart from each other.
    if (a.index() != b.index()) return false;
    if (const float* x = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// A default of the same type as value but never equal to it.
Value otherOfSameType(const Value& value) {
    // The labels are positions in Value: 0 is int, 1 float, 2 bool, and text falls to the default.
    // Reordering the alternatives without these labels makes std::get throw.
    switch (value.index()) {
    case 0:
        // 42 gives -7, and -7 itself gives -8, so a load that fell back to the default cannot pass
        // for the stored value.
        return std::get<int>(value) == -7 ? -8 : -7;
    case 1:
        return std::get<float>(value) == 1234.5f ? 99.0f : 1234.5f;
    case 2:
        return !std::get<bool>(value);
    default:
        // The result is one character longer, so it differs even from the empty string, which
        // gives "?".
        return std::get<std::string>(value) + "?";
    }
}

// Members are built in this order and destroyed in reverse: file needs folder, and the folder is
// removed only after the log capture has gone. Stores local to a test body are closed before any
// of it.
class SaveStoreTest : public ::testing::Test {
  protected:
    test::QuietLog quiet;
    TempFolder folder;
    std::filesystem::path file = folder / "save.db";
    LogCapture log;
};

// Covers the limits of each type, a text with a NUL inside (built with an explicit length of 3,
// since a plain literal would end at the NUL) and keys that are empty or contain SQL.
TEST_F(SaveStoreTest, EveryTypeRoundTripsThroughTheFile) {
    // clang-format off
    const std::pair<std::string, Value> cases[] = {
        {"coins", 42},
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"float.tenth", 0.1f},
        {"float.negative-zero", -0.0f},
        {"float.smallest", std::numeric_limits<float>::denorm_min()},
        {"float.largest", std::numeric_limits<float>::max()},
        {"bool.true", true},
        {"bool.false", false},
        {"text", std::string("Stickrun \xe2\x98\x85 level 3")},
        {"text.empty", std::string()},
        {"text.with-nul", std::string("a\0b", 3)},
        {"", std::string("the empty key")},
        {"it's'); DROP TABLE entries; --", 1},
    };
    // clang-format on
    {
        // This store closes at the end of the block, so the checks below read through a second
        // store that has only the file to go by.
        SaveStore store(file);
        for (const auto& [key, value] : cases)
            save(store, key, value);
    }
    SaveStore store(file);
    ASSERT_TRUE(store.isPersistent());
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(store.hasKey(key)) << key;
        // The default differs from the stored value: for "bool.true" it is false, so a value that
        // was lost or has the wrong type fails here instead of matching by chance.
        EXPECT_TRUE(sameValue(load(store, key, otherOfSameType(value)), value)) << key;
    }
    // The keys are all distinct, so each case must be exactly one entry. The key with a quote and
    // DROP TABLE in it counts as ordinary text and leaves the table standing.
    EXPECT_EQ(store.entries().size(), std::size(cases));
    EXPECT_TRUE(log.entries().empty());
}

// SQLite turns a NaN bound as a number into NULL, so a NaN does not survive as a plain number
// column value and gets a check apart from the other floats.
TEST_F(SaveStoreTest, NaNAndInfinitiesRoundTripThroughTheFile) {
    // clang-format off
    const std::pair<std::string, float> cases[] = {
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<float>::infinity()},
    };
    // clang-format on
    {
        SaveStore store(file);
        for (const auto& [key, value] : cases)
            store.save(key, value);
    }
    SaveStore store(file);
    for (const auto& [key, value] : cases) {
        const float loaded = store.load(key, 0.0f);
        // NaN compares unequal to itself, so EXPECT_EQ would fail even on a correct result. The
        // infinities compare normally, and the default 0 matches none of the three.
        if (std::isnan(value))
            EXPECT_TRUE(std::isnan(loaded)) << key;
        else
            EXPECT_EQ(loaded, value) << key;
    }
    // The entries keep the type Float although the JSON below shows null. That null must already
    // be in the object toJson returns: a NaN held as a json number becomes null only when dumped
    // and would not equal the parsed null.
    for (const StoredEntry& entry : store.entries())
        EXPECT_EQ(entry.type(), StoredType::Float) << entry.key;
    // JSON has no such numbers.
    EXPECT_EQ(store.toJson(), nlohmann::json::parse(R"({"nan": null, "inf": null, "-inf": null})"));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SaveStoreTest, AbsentKeysGiveTheDefault) {
    SaveStore store(file);
    EXPECT_EQ(store.load("missing", 7), 7);
    EXPECT_EQ(store.load("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.load("missing", true), true);
    EXPECT_EQ(store.load("missing", "name"), "name");
    EXPECT_FALSE(store.hasKey("missing"));
    // An absent key is an ordinary case and logs nothing, unlike a key that holds another type.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SaveStoreTest, DeletedKeysStayGoneAfterReopening) {
    {
        SaveStore store(file);
        store.save("coins", 10);
        store.save("level", 3);
        EXPECT_TRUE(store.hasKey("coins"));
        store.deleteKey("coins");
        // Deleting a key that was never saved is accepted silently; the empty log at the end of
        // the test covers this call too.
        store.deleteKey("never-saved");
        EXPECT_FALSE(store.hasKey("coins"));
        // Checked in the store that did the deleting; the second store below repeats the check
        // from the file.
        EXPECT_EQ(store.load("coins", -1), -1);
    }
    SaveStore store(file);
    EXPECT_FALSE(store.hasKey("coins"));
    EXPECT_EQ(store.load("level", 0), 3);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SaveStoreTest, SavingAnotherTypeReplacesTheValue) {
    {
        SaveStore store(file);
        store.save("best", 10);
        // Both the value and its type are replaced: the key ends with one Text entry, not one
        // entry for each type.
        store.save("best", std::string("ten"));
    }
    SaveStore store(file);
    EXPECT_EQ(store.load("best", ""), "ten");
    // ASSERT rather than EXPECT, because entries()[0] below would read past the end of an empty
    // list.
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.entries()[0].type(), StoredType::Text);
}

TEST_F(SaveStoreTest, EachChangeIsInTheFileWhenTheCallReturns) {
    SaveStore store(file);
    store.save("coins", 7);
    // querySql opens a connection of its own while the store is still open, so it sees only what
    // has been committed. A change held back until the store closes would fail here.
    EXPECT_EQ(test::querySql(file, "SELECT value FROM entries WHERE key = 'coins'"), "7");
    store.deleteKey("coins");
    EXPECT_EQ(test::querySql(file, "SELECT count(*) FROM entries"), "0");
}

TEST_F(SaveStoreTest, AFreshFileCostsOneCommitAndAnUnchangedValueIsNotWrittenAgain) {
    // Must stand before the store: a connection takes the default file system layer when it opens,
    // so one opened earlier would go uncounted. Declared first, it also outlives both stores.
    test::CountingFiles files;
    SaveStore store(file);
    // An empty file switches to the log without a journal (its header synced once); the table and the
    // format go into the log in one commit whose only sync is the new log's header: two syncs at most.
    // The first save syncs the log, and that commit with it (the steps below).
    EXPECT_LE(files.syncs(), 2) << "a fresh store's layout is written in one transaction";

    // Every change is synced before the call returns; the same value again touches nothing.
    // clang-format off
    const struct { const char* what; std::function<void()> change; bool writes; } steps[] = {
        {"a new key",            [&] { store.save("coins", 7); },      true},
        {"the same value",       [&] { store.save("coins", 7); },      false},
        {"another value",        [&] { store.save("coins", 8); },      true},
        {"the same as a float",  [&] { store.save("coins", 8.0f); },   true},
        {"-0 after 0",           [&] { store.save("zero", 0.0f); store.save("zero", -0.0f); }, true},
        {"a key deleted again",  [&] { store.deleteKey("gone"); },     false},
        {"a key that is there",  [&] { store.deleteKey("coins"); },    true},
    };
    // clang-format on
    for (const auto& step : steps) {
        // Cleared before each step so that the counts belong to that step alone. The steps share
        // one store and depend on their order: "the same value" needs the 7 of the step before,
        // and 8.0f after 8 is a change because the type differs.
        files.reset();
        step.change();
        if (step.writes) {
            EXPECT_GE(files.syncs(), 1) << step.what << ": a save is on disk when it returns";
        } else {
            // Writes are checked as well as syncs, since a write that was never synced would leave
            // the sync count at zero.
            EXPECT_EQ(files.writes(), 0) << step.what;
            EXPECT_EQ(files.syncs(), 0) << step.what;
        }
    }
    // In the step "-0 after 0" the first save alone already brings a sync, so the sign bit read
    // here from the file is what shows that the second save was written.
    SaveStore reopened(file);
    EXPECT_FALSE(reopened.hasKey("coins"));
    EXPECT_TRUE(std::signbit(reopened.load("zero", 1.0f))) << "-0 is not taken for the 0 stored before";
}

TEST_F(SaveStoreTest, ReadingAnotherTypeLogsTheKeyAndBothTypesAndGivesTheDefault) {
    // readAs also serves as the default, so a mismatch must return exactly readAs. The two names
    // are the words the message uses for the types.
    struct Case {
        Value stored;
        Value readAs;
        const char* storedName;
        const char* readName;
    };
    // clang-format off
    const Case cases[] = {
        {5, 1.5f, "int", "float"},
        {2.0f, 9, "float", "int"},
        {true, 9, "bool", "int"},
        {1, false, "int", "bool"},
        {std::string("5"), 9, "text", "int"},
        {5, std::string("x"), "int", "text"},
    };
    // clang-format on
    SaveStore store(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.storedName) + " read as " + c.readName);
        // Leaves only the messages of this case, so exactly one error is expected. For 5 read as
        // 1.5f the message must contain "holds int, read as float".
        log.clear();
        save(store, "value", c.stored);
        EXPECT_TRUE(sameValue(load(store, "value", c.readAs), c.readAs));
        ASSERT_EQ(log.of(LogLevel::Error).size(), 1u);
        const std::string message = log.entries()[0].message;
        EXPECT_NE(message.find("'value'"), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("holds ") + c.storedName + ", read as " + c.readName),
                  std::string::npos)
            << message;
        // The failed read leaves the stored value alone: asked again with its own type and a
        // different default, the store still gives it.
        EXPECT_TRUE(sameValue(load(store, "value", otherOfSameType(c.stored)), c.stored));
    }
}

// The keys are saved out of order. Byte order puts "B" (0x42) before "a" (0x61), and "a" before
// the longer "a.b".
TEST_F(SaveStoreTest, EntriesAndJsonListEveryKeyInByteOrder) {
    SaveStore store(file);
    store.save("b", 1);
    store.save("a.b", 0.5f);
    store.save("a", true);
    // A literal converts to bool more readily than to std::string in overload resolution, so the
    // text entry expected below also shows that it was not saved as true.
    store.save("B", "text");
    // 0.5 has an exact float form, so the 0.5f saved equals the 0.5 expected here; 0.1f would not
    // equal 0.1.
    const std::vector<StoredEntry> expected = {
        {"B", std::string("text")}, {"a", true}, {"a.b", 0.5}, {"b", std::int64_t{1}}};
    EXPECT_EQ(store.entries(), expected);
    EXPECT_EQ(store.toJson().dump(), R"({"B":"text","a":true,"a.b":0.5,"b":1})");
}

// The replacement happens on the way to JSON only: 0xff becomes U+FFFD (ef bf bd), while load
// returns the original byte. nlohmann's dump throws on invalid UTF-8 by default, so toJson must
// already have replaced it.
TEST_F(SaveStoreTest, JsonReplacesBytesThatAreNotUtf8) {
    SaveStore store(file);
    store.save("name", std::string("ab\xff"));
    EXPECT_EQ(store.toJson().dump(), "{\"name\":\"ab\xef\xbf\xbd\"}");
    EXPECT_EQ(store.load("name", ""), "ab\xff");
}

// Rows written by hand or by a faulty build: each is skipped with an error naming the file, the key
// and what was expected; the other rows load, and the file keeps them all.
TEST_F(SaveStoreTest, RowsThatDoNotReadAsValuesAreSkippedAndKept) {
    {
        // Creates the file and its table, into which the faulty rows are then inserted, and one
        // good row that has to survive beside them.
        SaveStore store(file);
        store.save("good", 1);
    }
    // row holds the type and value as SQL literals: "'text', 5" becomes INSERT INTO entries VALUES
    // ('text-as-int', 'text', 5). expected is the end of the logged message.
    struct Case {
        const char* key;
        const char* row;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"int-as-text", "'int', 'twelve'", "expected an integer for type int, found text"},
        {"float-as-blob", "'float', x'00'", "expected a number for type float, found a blob"},
        {"bool-as-text", "'bool', 'yes'", "expected 0 or 1 for type bool, found text"},
        {"text-as-int", "'text', 5", "expected text for type text, found an integer"},
        {"unknown-type", "'colour', 1", "expected type int, float, bool or text, not 'colour'"},
    };
    // clang-format on
    for (const Case& c : cases)
        test::querySql(file, std::string("INSERT INTO entries VALUES ('") + c.key + "', " + c.row + ")");

    {
        SaveStore store(file);
        EXPECT_EQ(store.load("good", 0), 1);
        EXPECT_EQ(store.entries().size(), 1u);
        // One error for each faulty row: five here, and none for the good one.
        EXPECT_EQ(log.of(LogLevel::Error).size(), std::size(cases));
        for (const Case& c : cases) {
            EXPECT_FALSE(store.hasKey(c.key));
            EXPECT_TRUE(log.contains(file.string() + ": key '" + c.key + "' is skipped: " + c.expected))
                << c.key;
        }
    }
    // Five faulty rows and the good one make 6, so opening and closing the store removed nothing
    // it had skipped.
    EXPECT_EQ(test::querySql(file, "SELECT count(*) FROM entries"), std::to_string(std::size(cases) + 1));
}

TEST_F(SaveStoreTest, NumbersBeyondTheApiRangeGiveTheDefault) {
    { SaveStore store(file); }
    // Both rows are well formed for their type but too large for the API: an int ends at
    // 2147483647 and a float near 3.4e38. They are therefore refused when loaded, not skipped when
    // the file is opened.
    test::querySql(file, "INSERT INTO entries VALUES ('big', 'int', 5000000000), ('huge', 'float', 1e300)");
    SaveStore store(file);
    EXPECT_EQ(store.load("big", 3), 3);
    EXPECT_EQ(store.load("huge", 2.0f), 2.0f);
    EXPECT_TRUE(log.contains("key 'big' holds 5000000000, outside the range of int"));
    EXPECT_TRUE(log.contains("key 'huge' holds 1e+300, outside the range of float"));
    // The entry keeps the full 64-bit number, so the JSON shows the value that load cannot return.
    EXPECT_EQ(store.toJson()["big"], 5000000000);
}

TEST_F(SaveStoreTest, StoreInMemoryKeepsValuesAndWritesNothing) {
    // A store built without a path has no file behind it, which is a normal state: it reports
    // itself as not persistent and logs no error.
    SaveStore store;
    store.save("coins", 3);
    EXPECT_EQ(store.load("coins", 0), 3);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(store.path().empty());
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace engine
