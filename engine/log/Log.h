#pragma once
// The engine log: info, warning and error entries with optional colour markup.
//
// Entries keep their markup ("<color=#1982c4>text</color>"); the terminal shows it as colours and
// plain-text outputs (files, reports) strip it with plainText(). Tests capture entries with LogCapture.

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One line of the log, as written (markup kept).
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message; ///< the text with its colour markup
    double time = 0.0;   ///< unscaled game time when it was written
};

/// The process-wide log. Not thread-safe: the game has one thread.
class Log {
  public:
    using Sink = std::function<void(const LogEntry&)>;

    /// Write an entry of the given level. Bytes that are not UTF-8 become U+FFFD and control characters
    /// other than newline and tab are written as \u00XX.
    static void write(LogLevel level, std::string message);
    static void info(std::string message) { write(LogLevel::Info, std::move(message)); }
    static void warning(std::string message) { write(LogLevel::Warning, std::move(message)); }
    static void error(std::string message) { write(LogLevel::Error, std::move(message)); }

    /// Register a sink that sees every later entry. @return id for removeSink
    static int addSink(Sink sink);
    static void removeSink(int id);

    /// Echo entries to stderr with ANSI colours (on by default; tests and headless runs may turn it off).
    static void setTerminalEcho(bool on);
    static bool terminalEcho();

    /// The clock that stamps entries (the engine sets it to unscaled time). Null resets to 0.
    static void setClock(std::function<double()> clock);

    /// @return the message without colour markup
    static std::string plainText(const std::string& message);
    /// @return the first colour of the markup without "#" (as written, e.g. "1982c4"), or nothing
    static std::optional<std::string> colorOf(const std::string& message);
    /// @return the message with markup turned into ANSI terminal colours
    static std::string ansiText(const std::string& message);

    static const char* levelName(LogLevel level);
};

/// Collects log entries while alive (for tests and the headless report).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    /// @return entries of one level
    std::vector<LogEntry> of(LogLevel level) const;
    /// @return true when some entry's plain text contains the fragment
    bool contains(const std::string& fragment) const;
    /// @return how many entries' plain text contain the fragment
    int count(const std::string& fragment) const;
    void clear() { entries_.clear(); }

  private:
    std::vector<LogEntry> entries_;
    int sink_ = -1;
};

} // namespace engine
