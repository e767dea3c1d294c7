#pragma once
// Text made safe for the log, reports and messages: bytes that are not UTF-8 replaced.

#include <string>
#include <string_view>

namespace engine {

class Utf8 {
  public:
    /// @return the text with every byte that is not part of valid UTF-8 replaced by U+FFFD
    static std::string valid(std::string_view text);
    /// @return valid(text) with control characters other than newline and tab written as \u00XX, so a
    /// NUL or an escape sequence in a name shows in a message instead of cutting or garbling it
    static std::string printable(std::string_view text);
};

} // namespace engine
