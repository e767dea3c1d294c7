#pragma once
// Helpers for the store tests: a temporary folder, raw file access and a child process.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine::test {

/// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

/// Keeps the log off the terminal while alive (the tests capture what they check).
class QuietLog {
  public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

/// Run SQL on the file through a connection of its own. @return the first column of the first row, if any
std::optional<std::string> querySql(const std::filesystem::path& file, const std::string& sql);
/// @return the first line of PRAGMA integrity_check ("ok" for a sound file)
std::string integrityCheck(const std::filesystem::path& file);

/// Counts, while alive, the syncs and writes every SQLite connection of the process makes on its files:
/// it stands in as the default file system layer and hands every call on to the real one.
class CountingFiles {
  public:
    CountingFiles();
    ~CountingFiles();
    CountingFiles(const CountingFiles&) = delete;
    CountingFiles& operator=(const CountingFiles&) = delete;

    /// @return the syncs since the start or the last reset
    int syncs() const;
    /// @return the writes since the start or the last reset
    int writes() const;
    /// Start counting from zero again.
    void reset();
};

/// Run body in a forked child. @return what body returned (empty for success), or how the child died
std::string runInChild(const std::function<std::string()>& body);

} // namespace engine::test
