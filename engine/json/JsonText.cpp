#include "engine/json/JsonText.h"

#include "engine/log/Utf8.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {

std::string JsonText::position(std::string_view text, std::size_t byte) {
    byte = std::min(byte, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column; // count characters, not the continuation bytes of UTF-8
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

namespace {
/// What the scan does at a byte: most bytes (spaces, letters, commas) it steps over.
enum Class : unsigned char { kSkip, kQuote, kOpen, kClose, kNumber, kBackslash };
/// The classes of the bytes outside strings (kQuote, kOpen, kClose, kNumber) and, for the bytes that end
/// a run inside a string, kQuote and kBackslash.
struct Classes {
    unsigned char outside[256] = {};
    unsigned char inside[256] = {};
    constexpr Classes() {
        outside[static_cast<unsigned char>('"')] = kQuote;
        outside[static_cast<unsigned char>('[')] = outside[static_cast<unsigned char>('{')] = kOpen;
        outside[static_cast<unsigned char>(']')] = outside[static_cast<unsigned char>('}')] = kClose;
        outside[static_cast<unsigned char>('-')] = kNumber;
        for (char c = '0'; c <= '9'; ++c)
            outside[static_cast<unsigned char>(c)] = kNumber;
        inside[static_cast<unsigned char>('"')] = kQuote;
        inside[static_cast<unsigned char>('\\')] = kBackslash;
    }
};
constexpr Classes kClasses;

bool isNumberByte(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}
} // namespace

void JsonText::check(std::string_view text, const std::string& source) {
    auto fail = [&](std::size_t at, const std::string& what) {
        throw JsonTextError(fmt::format("{}: {}: {}", source, position(text, at), what));
    };
    int depth = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    const char* bytes = text.data();
    while (i < n) {
        const Class c = static_cast<Class>(kClasses.outside[static_cast<unsigned char>(bytes[i])]);
        if (c == kSkip) {
            ++i;
        } else if (c == kQuote) {
            // Skip the string; the parser checks what is inside. A backslash skips the byte after it.
            for (++i; i < n; ++i) {
                const unsigned char at = kClasses.inside[static_cast<unsigned char>(bytes[i])];
                if (at == kQuote) break;
                if (at == kBackslash) ++i;
            }
            ++i;
        } else if (c == kOpen) {
            if (++depth > kMaxDepth)
                fail(i, fmt::format("arrays and objects nest deeper than {} levels", kMaxDepth));
            ++i;
        } else if (c == kClose) {
            --depth;
            ++i;
        } else {
            std::size_t start = i;
            bool exponent = false;
            for (; i < n && isNumberByte(bytes[i]); ++i)
                exponent = exponent || bytes[i] == 'e' || bytes[i] == 'E';
            // Without an exponent, fewer than 309 digits always make a finite double: only the others
            // need converting.
            if (!exponent && i - start < 300) continue;
            const std::string number(text.substr(start, i - start));
            errno = 0;
            const double value = std::strtod(number.c_str(), nullptr);
            if (!std::isfinite(value) || (errno == ERANGE && std::fabs(value) > 1.0))
                fail(start,
                     fmt::format("the number {} is beyond the range of numbers (about ±1.8e308)", number));
        }
    }
}

nlohmann::json JsonText::parse(std::string_view text, const std::string& source) {
    return parse(text, source, nullptr);
}

nlohmann::json JsonText::parse(std::string_view text, const std::string& source,
                               const nlohmann::json::parser_callback_t& callback) {
    check(text, source);
    try {
        return nlohmann::json::parse(text.begin(), text.end(), callback);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        if (auto pos = what.find("syntax error"); pos != std::string::npos)
            what = what.substr(pos);
        else if (auto brace = what.find("] "); brace != std::string::npos)
            what = what.substr(brace + 2);
        throw JsonTextError(fmt::format("{}: {}: malformed JSON ({})", source,
                                        position(text, e.byte == 0 ? 0 : e.byte - 1), Utf8::valid(what)));
    } catch (const nlohmann::json::out_of_range& e) {
        // Only reached for numbers the scan let through; keep the promise of a placed message.
        throw JsonTextError(fmt::format("{}: {}", source, Utf8::valid(e.what())));
    }
}

} // namespace engine
