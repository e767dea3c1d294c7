#pragma once
// JSON text read safely. Before the text is parsed it is scanned once: arrays and objects nested
// deeper than kMaxDepth and numbers beyond the range of a double are refused with their line and
// column, so that nothing that walks the value afterwards (copies, readers, error messages) can
// recurse without bound or meet an infinity. Syntax errors are placed by line and column too.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// Malformed JSON text; the message is "SOURCE: line L, column C: what was expected".
class JsonTextError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class JsonText {
  public:
    /// The deepest nesting of arrays and objects accepted (a scene's 64 levels of children take 128).
    static constexpr int kMaxDepth = 200;

    /// Parse text; source names it in messages. @return the value. @throw JsonTextError
    static nlohmann::json parse(std::string_view text, const std::string& source);
    /// Parse text handing every value to callback as nlohmann's parse does (returning false from it
    /// drops the value, so a long list can be read one element at a time). @throw JsonTextError, or
    /// whatever the callback throws
    static nlohmann::json parse(std::string_view text, const std::string& source,
                                const nlohmann::json::parser_callback_t& callback);
    /// Check nesting and numbers only. @throw JsonTextError at the first fault
    static void check(std::string_view text, const std::string& source);
    /// @return "line L, column C" of a byte offset into text (both counted from 1)
    static std::string position(std::string_view text, std::size_t byte);
};

} // namespace engine
