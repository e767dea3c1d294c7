#pragma once
// The JSON report of a run (docs/command-line.md): state pushes, log entries, scene loads, sounds, the
// outcome, money and stores. Headless runs write it; window runs do too when asked (--report).

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {
class LogCapture;
}

namespace stickrun {

class Runtime;

class RunReport {
  public:
    /// Start collecting log entries (before the runtime exists, so its own errors are in the report).
    RunReport();
    /// Listen to the runtime's scene loads, state pushes and sounds.
    void listen(Runtime& runtime);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    /// @return "win", "lose" or "none" so far
    const std::string& outcome() const { return outcome_; }
    /// Add the log so far (a run that could not open its scene has no frames or stores).
    void addLog();
    /// Complete the report after `frames` frames: frames, seconds, outcome and log, and, when the stores
    /// are still open (`withStores`), the stores and the money.
    void finish(int frames, bool withStores = true);
    /// @return after finish: the outcome, when it came, the multiplier and the money won in one line
    std::string summary() const;
    /// Write the report. @return false when the file cannot be written
    bool write(const std::string& path) const;

  private:
    Runtime* runtime_ = nullptr;
    nlohmann::json report_;
    std::unique_ptr<engine::LogCapture> capture_;
    std::string outcome_ = "none";
    double startMoney_ = 0;
    int soundsListener_ = -1;
};

} // namespace stickrun
