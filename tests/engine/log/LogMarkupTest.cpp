// Colour and style markup in log messages: stripped for plain text, turned into terminal colours, and
// the first colour read out. The scanner is checked against the regular expressions that define the
// markup, on messages that take each path of it.
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace engine {
namespace {

// The markup as regular expressions: the definition the hand-written scanner must match.
std::string plainByRegex(const std::string& m) {
    static const std::regex markup(R"(</?color(=[^>]*)?>|</?b>|</?i>)");
    return std::regex_replace(m, markup, "");
}

std::optional<std::string> colorByRegex(const std::string& m) {
    static const std::regex re(R"(<color=#?([^>]*)>)");
    std::smatch match;
    if (std::regex_search(m, match, re)) return match[1].str();
    return std::nullopt;
}

std::string ansiByRegex(const std::string& message) {
    static const std::regex open(R"(<color=#?([0-9a-fA-F]{6})>)");
    std::string out, rest = message;
    std::smatch m;
    while (std::regex_search(rest, m, open)) {
        out += m.prefix().str();
        unsigned rgb = std::stoul(m[1].str(), nullptr, 16);
        out += fmt::format("\x1b[38;2;{};{};{}m", (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
        rest = m.suffix().str();
    }
    out += rest;
    out = std::regex_replace(out, std::regex("</color>"), "\x1b[0m");
    return plainByRegex(out);
}

TEST(LogMarkup, MatchesItsDefinitionOnEveryKindOfTag) {
    const char* const messages[] = {
        "plain text",
        "",
        "<color=#1982c4>Recent level: 1 saved.</color>",
        "<color=1982C4>no hash</color> after",
        "<color=red>a name</color>",
        "<b>bold</b> and <i>italic</i> and </b> alone",
        "<color>bare</color=x>",
        "<color=#12345>five digits</color>",
        "<color=#1234567>seven digits</color>",
        "<color=#12345g>not hex</color>",
        "<color=#abcdef",
        "<color=unclosed and <b>bold</b>",
        "<<color=#00ff00>>double<</color>>",
        "<color=<color=#0000ff>inner</color>",
        "a < b > c <bb> <i/> </i",
        "<color=#ffffff><color=#000000>two</color></color>",
        "<color=\n#123456>line break</color>",
        "</color=#123456>closing with a value",
        "<",
        "</",
        "<color=",
    };
    for (const std::string message : messages) {
        EXPECT_EQ(Log::plainText(message), plainByRegex(message)) << message;
        EXPECT_EQ(Log::colorOf(message), colorByRegex(message)) << message;
        EXPECT_EQ(Log::ansiText(message), ansiByRegex(message)) << message;
    }
}

} // namespace
} // namespace engine
