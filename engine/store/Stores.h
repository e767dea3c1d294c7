#pragma once
// The process-wide pair of stores: the preferences and the save.

#include <filesystem>

namespace engine {

class SaveStore;

/// Owns the two stores of the game. Static only; not thread-safe (the game has one thread).
class Stores {
  public:
    /// Open "preferences.db" and "save.db" in dataDir, creating the folder (and its parents); closes
    /// stores open before. Problems are logged and the affected store runs in memory; a bad folder or
    /// file throws nothing. References to the stores taken before are invalid afterwards.
    static void open(const std::filesystem::path& dataDir);
    /// Replace both stores with empty ones in memory (for tests); earlier references become invalid.
    static void openInMemory();
    /// Close both stores (their data is already on disk); earlier references become invalid and the next
    /// access opens empty stores in memory.
    static void close();

    /// @return $XDG_DATA_HOME/stickrun (when absolute), else $HOME/.local/share/stickrun (the home folder of
    /// the account when HOME is unset), else "stickrun" in the working folder
    static std::filesystem::path defaultDataDir();

    /// @return the preference store (in memory when never opened)
    static SaveStore& preferences();
    /// @return the save store (in memory when never opened)
    static SaveStore& saves();
};

} // namespace engine
