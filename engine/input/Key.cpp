/*
 * Translates key names to Key values and back. Letters and digits are computed from their
 * consecutive positions in the enum; the other keys come from one table that both directions
 * search front to back, taking the first match.
 */
#include "Key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};

// Canonical names first; aliases after, so that keyName finds the canonical one.
constexpr NamedKey kNamed[] = {
    {"Return", Key::Return},
    {"Escape", Key::Escape},
    {"Space", Key::Space},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"Delete", Key::Delete},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"LeftShift", Key::LeftShift},
    {"RightShift", Key::RightShift},
    {"LeftControl", Key::LeftControl},
    {"RightControl", Key::RightControl},
    {"LeftAlt", Key::LeftAlt},
    {"RightAlt", Key::RightAlt},
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F5", Key::F5},
    {"F6", Key::F6},
    {"F7", Key::F7},
    {"F8", Key::F8},
    {"F9", Key::F9},
    {"F10", Key::F10},
    {"F11", Key::F11},
    {"F12", Key::F12},
    // aliases
    {"Enter", Key::Return},
    {"Esc", Key::Escape},
    {"LeftArrow", Key::Left},
    {"RightArrow", Key::Right},
    {"UpArrow", Key::Up},
    {"DownArrow", Key::Down},
};

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The unsigned char casts matter because tolower is undefined for negative values other than
    // EOF, which a plain char can hold for non-ASCII bytes.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::optional<Key> keyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        // For "r", 'R' - 'A' is 17 and Key::A is 1, which gives 18, the value of Key::R. Letters
        // must stay consecutive in the enum for this to hold.
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
    }
    for (const auto& n : kNamed)
        if (equalNoCase(n.name, name)) return n.key;
    // An empty name or a single punctuation character also ends here, as no table name is that
    // short.
    return std::nullopt;
}

std::string_view keyName(Key key) {
    // The returned views point into these strings, so they must outlive the call; they are built
    // once, on first use.
    static const std::array<std::string, 36> single = [] {
        std::array<std::string, 36> s;
        for (int i = 0; i < 26; ++i)
            s[i] = std::string(1, static_cast<char>('A' + i));
        for (int i = 0; i < 10; ++i)
            s[26 + i] = std::string(1, static_cast<char>('0' + i));
        return s;
    }();
    int k = static_cast<int>(key);
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z))
        return single[k - static_cast<int>(Key::A)];
    // Digits follow the 26 letters in the array, so Digit7 reads index 26 + 7 = 33.
    if (k >= static_cast<int>(Key::Digit0) && k <= static_cast<int>(Key::Digit9))
        return single[26 + k - static_cast<int>(Key::Digit0)];
    for (const auto& n : kNamed)
        if (n.key == key) return n.name;
    return "Unknown";
}

} // namespace engine
