/*
 * Gives the store tests temporary folders, raw byte and SQL access to files, a forked child to run
 * code in, and counts of SQLite's disk calls. SQL runs on a fresh connection per call, so it sees
 * what a store has committed. For the counts, a copy of the default VFS is registered in its
 * place; files opened from then on carry a method table that adds to shared counts and forwards to
 * the real file. That state is global and unlocked, so keep one CountingFiles alive at a time,
 * created before the connections it counts and destroyed after them.
 */
#include "StoreTestSupport.h"

#include "engine/log/Log.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::test {

TempFolder::TempFolder() {
    // mkdtemp overwrites the six X in place, so it needs a writable string that then holds the
    // real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "stickrun-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Takes the errors of the calls it is passed to, which would otherwise throw out of a
    // destructor and end the process.
    std::error_code ec;
    // Tests lock folders; unlock them so that everything can go.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
        if (entry.is_directory(ec))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ec);
    // Deleting a folder's contents needs write and search rights on it, so this has to follow the
    // unlocking.
    std::filesystem::remove_all(path_, ec);
}

QuietLog::QuietLog() {
    Log::setTerminalEcho(false);
}
// Switches the echo on instead of restoring an earlier state, so in a nested pair the inner
// object's end would make the log visible again.
QuietLog::~QuietLog() {
    Log::setTerminalEcho(true);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// sql may hold several statements; all run, and any error throws. A missing file is created by the
// open.
std::optional<std::string> querySql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed;
        // closing null does nothing.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.string());
    }
    std::optional<std::string> first;
    // Captures nothing, so that it converts to the C function pointer sqlite3_exec takes; the
    // result travels through the void pointer instead.
    auto keepFirst = [](void* out, int columns, char** values, char**) {
        auto& result = *static_cast<std::optional<std::string>*>(out);
        // Later rows are ignored. NULL becomes an empty string, so nullopt means that no row came
        // back at all. Returning 0 lets the remaining rows and statements run.
        if (!result && columns > 0) result = values[0] ? values[0] : "";
        return 0;
    };
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), keepFirst, &first, &error);
    // Copied before the buffer is freed; the connection is closed before the throw so that a
    // failing query leaks neither.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(file.string() + ": " + sql + ": " + message);
    return first;
}

std::string integrityCheck(const std::filesystem::path& file) {
    return querySql(file, "PRAGMA integrity_check").value_or("no result");
}

std::string runInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "cannot make a pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const std::string result = body();
        [[maybe_unused]] const auto written = write(fds[1], result.data(), result.size());
        // _exit skips static destructors and the flushing of stdio buffers inherited from the
        // parent, which could otherwise print the test output twice.
        _exit(0);
    }
    // While the parent held this end open, its read loop would never see the end of the pipe.
    close(fds[1]);
    std::string result;
    char buffer[256];
    // Reads to the end before waiting: a child with more to write than the pipe holds would block,
    // and a parent already in waitpid would wait for it forever.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child died of signal " + std::to_string(WTERMSIG(status));
    return result;
}

} // namespace engine::test

namespace engine::test {
namespace {
// The counting layer: a copy of the default VFS whose files wrap the real ones.
struct Counts {
    int syncs = 0;
    int writes = 0;
};
Counts counts;
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs countingVfs;
sqlite3_io_methods countingMethods;

// SQLite allocates szOsFile bytes for each file: this struct and, straight after it, the real
// VFS's own file object.
struct CountingFile {
    sqlite3_file base;  // must come first: SQLite sees this
    sqlite3_file* real; // the real file, allocated after this struct
};

sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<CountingFile*>(f)->real;
}

int countingOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<CountingFile*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(CountingFile));
    const int rc = realVfs->xOpen(realVfs, name, f->real, flags, outFlags);
    // A null pMethods tells SQLite that the file is not open, so it will not call xClose on it.
    if (rc != SQLITE_OK || !f->real->pMethods) {
        f->base.pMethods = nullptr;
        return rc;
    }
    const sqlite3_io_methods* m = f->real->pMethods;
    // Every open refills this one shared table. The wrappers look up the real methods through
    // their own file at call time, so files with different real tables still reach the right one.
    countingMethods = *m;
    // The wrappers below go up to version 3. A higher number would let SQLite call an unwrapped
    // method with a CountingFile that the real layer cannot read.
    countingMethods.iVersion = std::min(m->iVersion, 3);
    countingMethods.xClose = [](sqlite3_file* x) { return realOf(x)->pMethods->xClose(realOf(x)); };
    countingMethods.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) {
        return realOf(x)->pMethods->xRead(realOf(x), b, n, o);
    };
    countingMethods.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
        // Counted before the call is forwarded, so a write that fails counts too.
        ++counts.writes;
        return realOf(x)->pMethods->xWrite(realOf(x), b, n, o);
    };
    countingMethods.xTruncate = [](sqlite3_file* x, sqlite3_int64 s) {
        return realOf(x)->pMethods->xTruncate(realOf(x), s);
    };
    countingMethods.xSync = [](sqlite3_file* x, int fl) {
        ++counts.syncs;
        return realOf(x)->pMethods->xSync(realOf(x), fl);
    };
    countingMethods.xFileSize = [](sqlite3_file* x, sqlite3_int64* s) {
        return realOf(x)->pMethods->xFileSize(realOf(x), s);
    };
    countingMethods.xLock = [](sqlite3_file* x, int l) { return realOf(x)->pMethods->xLock(realOf(x), l); };
    countingMethods.xUnlock = [](sqlite3_file* x, int l) {
        return realOf(x)->pMethods->xUnlock(realOf(x), l);
    };
    countingMethods.xCheckReservedLock = [](sqlite3_file* x, int* r) {
        return realOf(x)->pMethods->xCheckReservedLock(realOf(x), r);
    };
    countingMethods.xFileControl = [](sqlite3_file* x, int op, void* a) {
        return realOf(x)->pMethods->xFileControl(realOf(x), op, a);
    };
    countingMethods.xSectorSize = [](sqlite3_file* x) { return realOf(x)->pMethods->xSectorSize(realOf(x)); };
    countingMethods.xDeviceCharacteristics = [](sqlite3_file* x) {
        return realOf(x)->pMethods->xDeviceCharacteristics(realOf(x));
    };
    // Changes to the shared memory of the write-ahead log go straight to the mapping, not through
    // xWrite or xSync, and so are not counted.
    countingMethods.xShmMap = [](sqlite3_file* x, int pg, int sz, int ext, void volatile** p) {
        return realOf(x)->pMethods->xShmMap(realOf(x), pg, sz, ext, p);
    };
    countingMethods.xShmLock = [](sqlite3_file* x, int off, int n, int fl) {
        return realOf(x)->pMethods->xShmLock(realOf(x), off, n, fl);
    };
    countingMethods.xShmBarrier = [](sqlite3_file* x) { realOf(x)->pMethods->xShmBarrier(realOf(x)); };
    countingMethods.xShmUnmap = [](sqlite3_file* x, int del) {
        return realOf(x)->pMethods->xShmUnmap(realOf(x), del);
    };
    countingMethods.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) {
        return realOf(x)->pMethods->xFetch(realOf(x), o, n, p);
    };
    countingMethods.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) {
        return realOf(x)->pMethods->xUnfetch(realOf(x), o, p);
    };
    f->base.pMethods = &countingMethods;
    return rc;
}
} // namespace

CountingFiles::CountingFiles() {
    realVfs = sqlite3_vfs_find(nullptr);
    countingVfs = *realVfs;
    countingVfs.zName = "stickrun-counting";
    // Room for both objects; with only the real size, the real file placed behind the struct would
    // overrun the allocation.
    countingVfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + realVfs->szOsFile;
    countingVfs.xOpen = countingOpen;
    countingVfs.pAppData = nullptr;
    countingVfs.pNext = nullptr;
    // The 1 makes it the default, so connections that name no VFS pick it up.
    sqlite3_vfs_register(&countingVfs, 1);
    reset();
}

CountingFiles::~CountingFiles() {
    sqlite3_vfs_unregister(&countingVfs);
    // Registering the real VFS again with 1 makes it the default once more.
    sqlite3_vfs_register(realVfs, 1);
}

int CountingFiles::syncs() const {
    return counts.syncs;
}
int CountingFiles::writes() const {
    return counts.writes;
}
void CountingFiles::reset() {
    counts = {};
}

} // namespace engine::test
