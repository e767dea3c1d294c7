#include "Log.h"

#include "engine/log/Utf8.h"

#include <cstdio>
#include <map>
#include <regex>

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

// <color=#rrggbb> or <color=name>, and the closing tag; also <b>, <i> and their closings.
const std::regex& markup() {
    static const std::regex re(R"(</?color(=[^>]*)?>|</?b>|</?i>)");
    return re;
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
    return std::regex_replace(message, markup(), "");
}

std::optional<std::string> Log::colorOf(const std::string& message) {
    static const std::regex re(R"(<color=#?([^>]*)>)");
    std::smatch m;
    if (std::regex_search(message, m, re)) return m[1].str();
    return std::nullopt;
}

std::string Log::ansiText(const std::string& message) {
    if (message.find('<') == std::string::npos) return message;
    static const std::regex open(R"(<color=#?([0-9a-fA-F]{6})>)");
    std::string out;
    std::string rest = message;
    std::smatch m;
    while (std::regex_search(rest, m, open)) {
        out += m.prefix().str();
        unsigned rgb = std::stoul(m[1].str(), nullptr, 16);
        out += fmt::format("\x1b[38;2;{};{};{}m", (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
        rest = m.suffix().str();
    }
    out += rest;
    static const std::regex close(R"(</color>)");
    out = std::regex_replace(out, close, "\x1b[0m");
    return std::regex_replace(out, markup(), "");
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
