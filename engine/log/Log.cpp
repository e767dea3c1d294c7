#include "Log.h"

#include "engine/log/Utf8.h"

#include <cctype>
#include <cstdio>
#include <fmt/format.h>
#include <map>
#include <string_view>

namespace engine {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = true;
    std::function<double()> clock;
};

LogState& logState() {
    static LogState s;
    return s;
}

// Markup tags: <color=#rrggbb> or <color=name> and </color> (also written </color=...>), <b>, <i>
// and their closings. Read by hand rather than by a regular expression, whose compilation was a
// tenth of the game's start-up.

/// @return the length of the markup tag that starts at `at`, or 0 when none does
std::size_t markupTagAt(std::string_view text, std::size_t at) {
    if (text[at] != '<') return 0;
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') ++i;
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("color=")) {
        const std::size_t close = text.find('>', i + 6);
        return close == std::string_view::npos ? 0 : close + 1 - at;
    }
    if (rest.starts_with("color>")) return i + 6 - at;
    if (rest.starts_with("b>") || rest.starts_with("i>")) return i + 2 - at;
    return 0;
}

/// @return text without its markup tags
std::string withoutMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t tag = markupTagAt(text, i)) {
            i += tag;
        } else {
            out += text[i++];
        }
    }
    return out;
}

/// @return where the colour of the first <color=#rrggbb> tag at or after `from` starts (the six hex
/// digits), or npos
std::size_t hexColorTag(std::string_view text, std::size_t from, std::size_t& tagStart) {
    for (std::size_t at = text.find("<color=", from); at != std::string_view::npos;
         at = text.find("<color=", at + 1)) {
        std::size_t digits = at + 7;
        if (digits < text.size() && text[digits] == '#') ++digits;
        if (digits + 6 >= text.size() || text[digits + 6] != '>') continue;
        bool hex = true;
        for (std::size_t i = digits; i < digits + 6; ++i)
            hex = hex && std::isxdigit(static_cast<unsigned char>(text[i]));
        if (!hex) continue;
        tagStart = at;
        return digits;
    }
    return std::string_view::npos;
}

} // namespace

void Log::write(LogLevel level, std::string message) {
    LogState& s = logState();
    // Every entry is valid UTF-8 without control characters, whatever bytes a message quoted, so that
    // the terminal, the report and the overlay can all show it whole.
    LogEntry entry{level, Utf8::printable(message), s.clock ? s.clock() : 0.0};
    if (s.echo) {
        const char* prefix = level == LogLevel::Error     ? "\x1b[31merror\x1b[0m: "
                             : level == LogLevel::Warning ? "\x1b[33mwarning\x1b[0m: "
                                                          : "";
        std::fprintf(stderr, "%s%s\n", prefix, ansiText(entry.message).c_str());
    }
    // Copy so that a sink may add or remove sinks while it runs.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks)
        sink(entry);
}

int Log::addSink(Sink sink) {
    LogState& s = logState();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    logState().sinks.erase(id);
}
void Log::setTerminalEcho(bool on) {
    logState().echo = on;
}
bool Log::terminalEcho() {
    return logState().echo;
}
void Log::setClock(std::function<double()> clock) {
    logState().clock = std::move(clock);
}

std::string Log::plainText(const std::string& message) {
    if (message.find('<') == std::string::npos) return message;
    return withoutMarkup(message);
}

std::optional<std::string> Log::colorOf(const std::string& message) {
    const std::size_t at = message.find("<color=");
    if (at == std::string::npos) return std::nullopt;
    std::size_t from = at + 7;
    if (from < message.size() && message[from] == '#') ++from;
    const std::size_t close = message.find('>', from);
    // A later tag has no closing '>' either when this one has none.
    if (close == std::string::npos) return std::nullopt;
    return message.substr(from, close - from);
}

std::string Log::ansiText(const std::string& message) {
    if (message.find('<') == std::string::npos) return message;
    // Colours of six hex digits become terminal colours, closings a reset; other tags go.
    std::string coloured;
    std::size_t done = 0, tag = 0;
    for (std::size_t digits = hexColorTag(message, 0, tag); digits != std::string::npos;
         digits = hexColorTag(message, done, tag)) {
        coloured.append(message, done, tag - done);
        const unsigned rgb = static_cast<unsigned>(std::stoul(message.substr(digits, 6), nullptr, 16));
        coloured += fmt::format("\x1b[38;2;{};{};{}m", (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
        done = digits + 7;
    }
    coloured.append(message, done);
    std::string out;
    out.reserve(coloured.size());
    for (std::size_t at = 0;;) {
        const std::size_t close = coloured.find("</color>", at);
        out.append(coloured, at, close == std::string::npos ? std::string::npos : close - at);
        if (close == std::string::npos) break;
        out += "\x1b[0m";
        at = close + 8;
    }
    return withoutMarkup(out);
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

LogCapture::LogCapture() {
    sink_ = Log::addSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() {
    Log::removeSink(sink_);
}

std::vector<LogEntry> LogCapture::of(LogLevel level) const {
    std::vector<LogEntry> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e);
    return out;
}

bool LogCapture::contains(const std::string& fragment) const {
    return count(fragment) > 0;
}

int LogCapture::count(const std::string& fragment) const {
    int n = 0;
    for (const auto& e : entries_)
        if (Log::plainText(e.message).find(fragment) != std::string::npos) ++n;
    return n;
}

} // namespace engine
