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

void JsonText::check(std::string_view text, const std::string& source) {
    auto fail = [&](std::size_t at, const std::string& what) {
        throw JsonTextError(fmt::format("{}: {}: {}", source, position(text, at), what));
    };
    int depth = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            // Skip the string; the parser checks what is inside.
            for (++i; i < n;) {
                i = text.find_first_of("\"\\", i);
                if (i == std::string_view::npos) i = n;
                if (i >= n || text[i] == '"') break;
                i += 2; // a backslash and the byte it escapes
            }
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                fail(i, fmt::format("arrays and objects nest deeper than {} levels", kMaxDepth));
            ++i;
        } else if (c == ']' || c == '}') {
            --depth;
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t start = i;
            bool exponent = false;
            while (i < n && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-' ||
                             text[i] == '+' || text[i] == '.' || text[i] == 'e' || text[i] == 'E')) {
                exponent = exponent || text[i] == 'e' || text[i] == 'E';
                ++i;
            }
            // Without an exponent, fewer than 309 digits always make a finite double: only the others
            // need converting.
            if (!exponent && i - start < 300) continue;
            const std::string number(text.substr(start, i - start));
            errno = 0;
            const double value = std::strtod(number.c_str(), nullptr);
            if (!std::isfinite(value) || (errno == ERANGE && std::fabs(value) > 1.0))
                fail(start,
                     fmt::format("the number {} is beyond the range of numbers (about ±1.8e308)", number));
        } else {
            ++i;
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
