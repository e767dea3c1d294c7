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

/// How serious an entry is; the terminal prefixes warnings and errors with their level name.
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
    /// Receives every entry written while it is registered.
    using Sink = std::function<void(const LogEntry&)>;

    /// Write an entry of the given level: stamp it, echo it to stderr when the echo is on, then pass it
    /// to every sink in the order they were added. Bytes that are not UTF-8 become U+FFFD and control
    /// characters other than newline and tab are written as \u00XX. An exception from a sink propagates.
    static void write(LogLevel level, std::string message);
    /// Write an Info entry.
    static void info(std::string message) { write(LogLevel::Info, std::move(message)); }
    /// Write a Warning entry.
    static void warning(std::string message) { write(LogLevel::Warning, std::move(message)); }
    /// Write an Error entry.
    static void error(std::string message) { write(LogLevel::Error, std::move(message)); }

    /// Register a sink that sees every later entry (sinks added while an entry is dispatched see the
    /// next one). @return id for removeSink
    static int addSink(Sink sink);
    /// Unregister a sink; unknown ids are ignored.
    static void removeSink(int id);

    /// Echo entries to stderr with ANSI colours (on by default; tests and headless runs may turn it off).
    static void setTerminalEcho(bool on);
    /// @return true while entries are echoed to stderr
    static bool terminalEcho();

    /// The clock that stamps entries (a World sets it to the running world's unscaled time). Null stamps 0.
    static void setClock(std::function<double()> clock);

    /// @return the message without markup (<color=...>, </color>, <b>, </b>, <i>, </i>)
    static std::string plainText(const std::string& message);
    /// @return the first colour of the markup without "#" (as written, e.g. "1982c4"), or nothing
    static std::optional<std::string> colorOf(const std::string& message);
    /// @return the message with markup turned into ANSI terminal colours: "#rrggbb" colours become
    ///         24-bit colours, every </color> a reset; named colours, <b> and <i> are dropped
    static std::string ansiText(const std::string& message);

    /// @return "info", "warning" or "error"
    static const char* levelName(LogLevel level);
};

/// Collects log entries while alive (for tests and the headless report). Non-copyable: it is a sink.
class LogCapture {
  public:
    /// Start collecting every later entry.
    LogCapture();
    /// Stop collecting.
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// @return the entries collected so far, in the order written
    const std::vector<LogEntry>& entries() const { return entries_; }
    /// @return entries of one level
    std::vector<LogEntry> of(LogLevel level) const;
    /// @return true when some entry's plain text contains the fragment (case-sensitive)
    bool contains(const std::string& fragment) const;
    /// @return how many entries' plain text contain the fragment (case-sensitive)
    int count(const std::string& fragment) const;
    /// Forget the entries collected so far; collecting goes on.
    void clear() { entries_.clear(); }

  private:
    std::vector<LogEntry> entries_;
    int sink_ = -1;
};

} // namespace engine
