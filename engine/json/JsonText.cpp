#include "engine/json/JsonText.h"

#include "engine/log/Utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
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
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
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
            while (i < n && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-' ||
                             text[i] == '+' || text[i] == '.' || text[i] == 'e' || text[i] == 'E'))
                ++i;
            // Without an exponent, fewer than 300 characters are a finite double: only longer numbers
            // and exponents are converted to be sure.
            const std::string_view digits = text.substr(start, i - start);
            if (digits.size() < 300 && digits.find_first_of("eE") == std::string_view::npos) continue;
            const std::string number(digits);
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

namespace {

/// A reader for the JSON the assets are written in (ASCII text, no \\u escapes), several times faster
/// than nlohmann's and giving the very same values: integers as nlohmann reads them (unsigned when
/// not negative, signed when negative, a double when out of range), other numbers by strtod, the last
/// of repeated keys. It gives up on anything else (other bytes, \\u escapes, any fault, and what the
/// scan refuses: nesting deeper than kMaxDepth, numbers beyond a double) and the scan and nlohmann
/// read the text instead, faults and their messages included.
class AsciiJsonReader {
  public:
    explicit AsciiJsonReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    /// @return true with the value read into out, false when nlohmann has to read the text
    bool read(nlohmann::json& out) {
        if (!value(out)) return false;
        space();
        return at_ == end_;
    }

  private:
    void space() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }

    bool word(std::string_view w) {
        if (static_cast<std::size_t>(end_ - at_) < w.size() || std::string_view(at_, w.size()) != w)
            return false;
        at_ += w.size();
        return true;
    }

    bool value(nlohmann::json& out) {
        space();
        if (at_ == end_) return false;
        switch (*at_) {
        case '{':
            return object(out);
        case '[':
            return array(out);
        case '"': {
            std::string text;
            if (!string(text)) return false;
            out = std::move(text);
            return true;
        }
        case 't':
            out = true;
            return word("true");
        case 'f':
            out = false;
            return word("false");
        case 'n':
            out = nullptr;
            return word("null");
        default:
            return number(out);
        }
    }

    bool object(nlohmann::json& out) {
        if (++depth_ > JsonText::kMaxDepth) return false;
        ++at_;
        out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        space();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            --depth_;
            return true;
        }
        for (;;) {
            space();
            std::string key;
            if (at_ == end_ || *at_ != '"' || !string(key)) return false;
            space();
            if (at_ == end_ || *at_ != ':') return false;
            ++at_;
            nlohmann::json member;
            if (!value(member)) return false;
            members[std::move(key)] = std::move(member); // the last of repeated keys, as nlohmann's reader
            space();
            if (at_ == end_) return false;
            if (*at_ == '}') {
                ++at_;
                --depth_;
                return true;
            }
            if (*at_++ != ',') return false;
        }
    }

    bool array(nlohmann::json& out) {
        if (++depth_ > JsonText::kMaxDepth) return false;
        ++at_;
        out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        space();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            --depth_;
            return true;
        }
        for (;;) {
            items.emplace_back();
            if (!value(items.back())) return false;
            space();
            if (at_ == end_) return false;
            if (*at_ == ']') {
                ++at_;
                --depth_;
                return true;
            }
            if (*at_++ != ',') return false;
        }
    }

    bool string(std::string& out) {
        ++at_;
        const char* run = at_;
        for (;;) {
            if (at_ == end_) return false;
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                out.append(run, at_);
                ++at_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            if (c != '\\') {
                ++at_;
                continue;
            }
            out.append(run, at_);
            if (++at_ == end_) return false;
            switch (*at_) {
            case '"':
            case '\\':
            case '/':
                out += *at_;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                return false; // \\u and faults
            }
            run = ++at_;
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    bool number(nlohmann::json& out) {
        const char* start = at_;
        bool whole = true;
        if (at_ != end_ && *at_ == '-') ++at_;
        if (at_ == end_ || !digit(*at_)) return false;
        if (*at_ == '0') {
            ++at_;
        } else {
            while (at_ != end_ && digit(*at_))
                ++at_;
        }
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            if (++at_ == end_ || !digit(*at_)) return false;
            while (at_ != end_ && digit(*at_))
                ++at_;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            if (++at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !digit(*at_)) return false;
            while (at_ != end_ && digit(*at_))
                ++at_;
        }
        std::string token(start, at_);
        // strtod reads the decimal point of the locale, as nlohmann hands it over.
        if (!whole) std::replace(token.begin(), token.end(), '.', *std::localeconv()->decimal_point);
        char* stop = nullptr;
        if (whole) {
            errno = 0;
            if (*start == '-') {
                const long long v = std::strtoll(token.c_str(), &stop, 10);
                if (errno == 0) {
                    out = static_cast<nlohmann::json::number_integer_t>(v);
                    return true;
                }
            } else {
                const unsigned long long v = std::strtoull(token.c_str(), &stop, 10);
                if (errno == 0) {
                    out = static_cast<nlohmann::json::number_unsigned_t>(v);
                    return true;
                }
            }
        }
        errno = 0;
        const double v = std::strtod(token.c_str(), &stop);
        // Beyond the range of a double: the scan's fault.
        if (!std::isfinite(v) || (errno == ERANGE && std::fabs(v) > 1.0)) return false;
        out = static_cast<nlohmann::json::number_float_t>(v);
        return true;
    }

    const char* at_;
    const char* end_;
    int depth_ = 0;
};

} // namespace

nlohmann::json JsonText::parse(std::string_view text, const std::string& source) {
    // Text the reader takes is text the scan passes: it needs no scan of its own.
    nlohmann::json value;
    if (AsciiJsonReader(text).read(value)) return value;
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
