// JSON text as every loader reads it: deep nesting and numbers beyond a double are refused with
// their place before anything walks the value; text for messages becomes valid UTF-8.

#include "engine/json/JsonText.h"
#include "engine/log/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace engine;

TEST(JsonText, BadTextIsRefusedWithTheSourceAndPlace) {
    struct Case {
        std::string text;
        // A fragment looked for in the error text, so a row can stop where the wording no longer
        // matters.
        const char* expected;
    };
    // Brackets all match, so only the depth limit can refuse this text. It must do so at bracket
    // 201, long before the million levels could use up the stack.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    // Each level opens with the five characters {"a": so the 201st brace stands at column 200 * 5
    // + 1 = 1001.
    const std::string deepObjects = [] {
        std::string s;
        for (int i = 0; i < 300; ++i)
            s += "{\"a\":";
        s += "1";
        for (int i = 0; i < 300; ++i)
            s += "}";
        return s;
    }();
    // clang-format off
    const Case cases[] = {
        {deep, "f.json: line 1, column 201: arrays and objects nest deeper than 200 levels"},
        {deepObjects, "f.json: line 1, column 1001: arrays and objects nest deeper than 200 levels"},
        {"{\"time\":\n 1e400}", "f.json: line 2, column 2: the number 1e400 is beyond the range"},
        {"[-1e400]", "f.json: line 1, column 2: the number -1e400 is beyond the range"},
        {"{\"a\": [1, 2,]}", "f.json: line 1, column 13: malformed JSON (syntax error"},
        {"", "f.json: line 1, column 1: malformed JSON"},
        {"{\"a\": \"\xff\" ", "f.json: line 1, column"},
    };
    // clang-format on
    for (const Case& c : cases) {
        try {
            JsonText::parse(c.text, "f.json");
            // Cut to 40 characters, since the deepest case is two million characters long.
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 40);
        } catch (const JsonTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            // Utf8::valid returns text that is already valid unchanged, so equality proves the
            // message needed no repair. This matters most for the case with the byte 0xff in its
            // text.
            EXPECT_EQ(Utf8::valid(e.what()), e.what()) << "messages are valid UTF-8";
        }
    }
}

TEST(JsonText, GoodTextReadsAsBefore) {
    // Exactly 200 levels, the last depth allowed; the test above shows 201 being refused.
    const std::string nested = std::string(200, '[') + std::string(200, ']');
    EXPECT_NO_THROW(JsonText::parse(nested, "f.json"));
    // A number too small for a double reads as 0, while one too large is an error. The second text
    // holds an escaped quote before its bracket, which a scan must not take for the end of the
    // text.
    auto j = JsonText::parse(R"({"a": [1e-400, -0.5, 1.7e308, "[[[{{1e999"], "b": "\"]"})", "f.json");
    EXPECT_EQ(j["a"][0].get<double>(), 0.0);
    EXPECT_EQ(j["a"][3], "[[[{{1e999") << "brackets and numbers inside texts are text";
}

namespace {

/// Same types and values throughout (1 and 1u and 1.0 differ, and so do 0.0 and -0.0).
bool sameJson(const nlohmann::json& a, const nlohmann::json& b) {
    // Equal sizes are settled first, so the loops below can walk both values together without
    // running past the end of b.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        // nlohmann::json keeps object keys sorted by default, so stepping through both in parallel
        // pairs the same keys whatever their order in the text.
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !sameJson(x.value(), y.value())) return false;
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameJson(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        // Compares the bits, because == calls 0.0 and -0.0 equal.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

} // namespace

TEST(JsonText, ReadsEveryValueAsNlohmannDoes) {
    // clang-format off
    std::vector<std::string> texts = {
        "0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
        "-9223372036854775809", "1.5", "-0.0", "0.0", "1e3", "1E-2", "2.5e+2", "123456789012345678901234567890",
        "true", "false", "null", "\"\"", "\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"", "[]", "{}", " [ [ ] , { } ] ",
        "{\"b\": 1, \"a\": 2, \"b\": [3]}", "{\"k\":{\"k\":{\"k\":[1,2.0,-3,\"x\"]}}}", "\t\r\n 5 \n",
        "\"\\u00e9 and \\ud83d\\ude00\"", "\"caf\xc3\xa9\"",
    };
    // clang-format on
    // Every asset and every input script of the tests.
    for (const char* folder : {STICKRUN_ASSETS_DIR, STICKRUN_TESTS_DIR})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".json") {
                // Opened as binary so that the parsers get the file's exact bytes, without line
                // ending conversion.
                std::ifstream in(entry.path(), std::ios::binary);
                texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
    // Guards against folders that turn up no files: the texts listed above number far fewer than
    // 100, and the comparison would then pass while checking little.
    ASSERT_GT(texts.size(), 100u);
    for (const std::string& text : texts) {
        nlohmann::json expected;
        try {
            // The library itself is the reference. Texts it refuses have no expected value and are
            // skipped.
            expected = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception&) {
            continue; // the fixtures of bad files: refused either way (below)
        }
        EXPECT_TRUE(sameJson(JsonText::parse(text, "f.json"), expected)) << text.substr(0, 80);
    }
    // clang-format off
    const char* const malformed[] = {
        "01", "1.", ".5", "+1", "-", "1e", "1e+", "--1", "[1,]", "[1 2]", "{\"a\" 1}", "{\"a\":1,}", "{1:2}",
        "tru", "nul", "\"\\x\"", "\"tab\tinside\"", "{}extra", "\"open", "[", "{\"a\":",
    };
    // clang-format on
    for (const char* text : malformed)
        try {
            JsonText::parse(text, "f.json");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const JsonTextError& e) {
            EXPECT_NE(std::string(e.what()).find("f.json: line 1, column "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("malformed JSON (syntax error"), std::string::npos)
                << e.what();
        }
}

// In these cases each bad byte gets a replacement character of its own: the overlong pair gives
// two and the three-byte surrogate gives three. Valid sequences pass through unchanged.
TEST(Utf8, BadBytesBecomeReplacementCharacters) {
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"a\xff" "b", "a\xef\xbf\xbd" "b"},
        {"\xc3", "\xef\xbf\xbd"},                         // cut sequence
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},         // overlong
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // surrogate
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    // clang-format on
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Utf8::valid(in), out);
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end after "a".
    EXPECT_EQ(Utf8::printable(std::string("a\0b\x1b", 4)), "a\\u0000b\\u001b");
    // A line break is kept as it is, though other control characters are written as escapes.
    EXPECT_EQ(Utf8::printable("line\nnext"), "line\nnext");
}
