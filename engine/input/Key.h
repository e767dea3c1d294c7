#pragma once
// Keyboard keys by name, independent of any windowing library.

#include <optional>
#include <string_view>

namespace engine {

/// A keyboard key. The values are dense so that key state fits in small arrays; Unknown stands for a
/// key the engine does not name.
// clang-format off
enum class Key : int {
    Unknown = 0,
    // letters
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    // digits on the main row
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    // editing and control
    Return, Escape, Space, Tab, Backspace, Delete,
    // arrows
    Left, Right, Up, Down,
    // modifiers
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    // function keys
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count ///< number of values, not a key
};
// clang-format on

/// Number of key values including Unknown (the size of arrays indexed by Key).
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// @return the key named by text ("R", "r", "5", "Return", "Enter", "Escape", "Esc", "Space", "Left",
///         "LeftArrow", "LeftShift", "F1", ...), case-insensitive; nothing when the name is not known
///         (also for "Unknown")
std::optional<Key> keyFromName(std::string_view name);

/// @return the canonical name of a key ("R", "5", "Return", "Left", ...), which keyFromName reads back;
///         "Unknown" for Unknown, Count and values outside the enum
std::string_view keyName(Key key);

} // namespace engine
