#pragma once
// A typed value store kept in one SQLite file: ints, floats, bools and text by key.
//
// Every value of the file is read when the store opens; loads are answered from memory and every
// save or delete is one committed SQLite transaction before the call returns. When the file cannot
// be opened or written, that is logged once and the store goes on in memory, so the game keeps
// running; a damaged file is moved aside under a new name and a new one is started. Not thread-safe:
// the game has one thread. See docs/stores.md.

#include "engine/store/StoredEntry.h"

#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// The value types load and save accept.
template <class T>
concept StorableValue =
    std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, bool> || std::same_as<T, std::string>;

/// A persistent map from text keys to typed values. Non-copyable: it owns its file.
class SaveStore {
  public:
    /// A store that lives in memory only; nothing is written anywhere.
    SaveStore();
    /// Open the store file, creating it when absent (its folder must exist). Never throws for a bad
    /// file: problems are logged and the store runs in memory.
    explicit SaveStore(std::filesystem::path file);
    /// Open the store file as above, but add the errors of opening it to errors instead of logging them,
    /// so that stores can open on threads of their own (the log is not thread-safe) and their errors be
    /// logged afterwards, in order.
    SaveStore(std::filesystem::path file, std::vector<std::string>& errors);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // values

    /// @return the value under key; defaultValue when absent, or (logged) when stored as another type
    ///         or out of the range of T (an integer beyond int, a float beyond float)
    template <StorableValue T> T load(const std::string& key, const T& defaultValue) const;
    /// @return the text under key; defaultValue (null reads as "") when absent or stored as another
    ///         type (logged)
    std::string load(const std::string& key, const char* defaultValue) const;
    /// Store value under key, replacing whatever was there; on disk when the call returns.
    template <StorableValue T> void save(const std::string& key, const T& value);
    /// Store text under key (null stores ""); on disk when the call returns.
    void save(const std::string& key, const char* value);
    /// @return true when a value of any type is stored under key
    bool hasKey(const std::string& key) const;
    /// Remove the value under key (nothing happens when absent); on disk when the call returns.
    void deleteKey(const std::string& key);

    // contents

    /// @return every key with its value, sorted by key (byte order)
    std::vector<StoredEntry> entries() const;
    /// @return an object mapping each key to its value (NaN and infinities become null; invalid UTF-8 in
    ///         keys and texts is replaced)
    nlohmann::json toJson() const;

    // state

    /// @return the store file; empty for a store in memory
    const std::filesystem::path& path() const { return path_; }
    /// @return true while saves reach the file; false in memory or after the file failed
    bool isPersistent() const { return database_ != nullptr; }
    /// @return true when the file was written since it opened, so that closing copies its log into it
    bool wroteLog() const { return database_ != nullptr && wroteLog_; }

  private:
    struct Database;

    void open();
    void openDatabase();
    void readWhatCanBeRead();
    bool moveAside(const std::string& reason);
    void write(const std::string& key, const StoredValue* value);
    void fail(const std::string& what, const std::string& reason);
    /// Log an error, or keep it in openErrors_ while the store opens for a caller that asked so.
    void logError(std::string message);
    std::string where() const;

    std::filesystem::path path_;
    std::unique_ptr<Database> database_; ///< null when running in memory
    std::map<std::string, StoredValue> values_;
    bool failureReported_ = false;
    bool wroteLog_ = false; ///< a commit went to the log since the file opened
    std::vector<std::string>* openErrors_ =
        nullptr; ///< while opening: where the errors go instead of the log
};

/// The preference store: the same store, used for integers by text key.
using PreferenceStore = SaveStore;

} // namespace engine
