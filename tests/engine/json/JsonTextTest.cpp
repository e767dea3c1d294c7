// JSON text as every loader reads it: deep nesting and numbers beyond a double are refused with
// their place before anything walks the value; text for messages becomes valid UTF-8.

#include "engine/json/JsonText.h"
#include "engine/log/Utf8.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(JsonText, BadTextIsRefusedWithTheSourceAndPlace) {
    struct Case {
        std::string text;
        const char* expected;
    };
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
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
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 40);
        } catch (const JsonTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_EQ(Utf8::valid(e.what()), e.what()) << "messages are valid UTF-8";
        }
    }
}

TEST(JsonText, GoodTextReadsAsBefore) {
    const std::string nested = std::string(200, '[') + std::string(200, ']');
    EXPECT_NO_THROW(JsonText::parse(nested, "f.json"));
    auto j = JsonText::parse(R"({"a": [1e-400, -0.5, 1.7e308, "[[[{{1e999"], "b": "\"]"})", "f.json");
    EXPECT_EQ(j["a"][0].get<double>(), 0.0);
    EXPECT_EQ(j["a"][3], "[[[{{1e999") << "brackets and numbers inside texts are text";
}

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
    EXPECT_EQ(Utf8::printable(std::string("a\0b\x1b", 4)), "a\\u0000b\\u001b");
    EXPECT_EQ(Utf8::printable("line\nnext"), "line\nnext");
}
