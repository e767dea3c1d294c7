/*
 * Decodes text one sequence at a time, copying well-formed ones and replacing other bytes, then
 * escapes control characters in that result, where a byte below 0x20 is always a whole character.
 */
#include "engine/log/Utf8.h"

namespace engine {

std::string Utf8::valid(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(text[i]);
        int length = 0;
        unsigned minimum = 0;
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0)
            length = 2, minimum = 0x80;
        else if ((b & 0xF0) == 0xE0)
            length = 3, minimum = 0x800;
        else if ((b & 0xF8) == 0xF0)
            length = 4, minimum = 0x10000;
        bool good = length > 0 && i + length <= n;
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        unsigned code = good ? b & (0xFF >> (length + 1)) : 0;
        for (int k = 1; good && k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            good = (c & 0xC0) == 0x80;
            code = (code << 6) | (c & 0x3F);
        }
        // The minimum rejects overlong forms: C0 80 would decode to 0, below 0x80. Surrogates are
        // refused too.
        good = good && code >= minimum && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (good) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            // Step over one byte only, so that a character after a truncated sequence survives: E2
            // 82 41 gives two replacements, then "A".
            ++i;
        }
    }
    return out;
}

std::string Utf8::printable(std::string_view text) {
    std::string out;
    for (const char c : valid(text)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && c != '\n' && c != '\t') {
            static const char* const hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace engine
