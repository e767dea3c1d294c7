// Stores that cannot be used as they are: damaged files are kept aside, unwritable places and
// full disks are reported once while the game goes on with values in memory.

#include "StoreTestSupport.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fstream>
#include <functional>

namespace engine {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

class SaveStoreFailureTest : public ::testing::Test {
  protected:
    // The files next to the store whose names begin with prefix, sorted.
    std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    // A store file and the log SQLite keeps beside it (empty when there is none).
    struct StoreFiles {
        std::string store;
        std::string log;
    };

    // A sound store holding count text entries, large enough to span several pages; with a log when
    // a last save was committed to it but not yet copied into the file.
    StoreFiles soundStore(int count, bool withLog) {
        const fs::path scratch = folder / "scratch.db";
        {
            SaveStore store(scratch);
            for (int i = 0; i < count; ++i)
                store.save("key." + std::to_string(i), std::string(40, 'a' + i % 26));
        }
        if (withLog) {
            sqlite3* db = nullptr;
            sqlite3_open(scratch.c_str(), &db);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_exec(db, "INSERT INTO entries VALUES ('late', 'int', 1)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        StoreFiles files{test::readBytes(scratch), withLog ? test::readBytes(folder / "scratch.db-wal") : ""};
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(folder / (std::string("scratch.db") + suffix));
        return files;
    }

    // The files of a sound store with bytes of its third page overwritten.
    StoreFiles damagedPages(bool withLog) {
        StoreFiles files = soundStore(400, withLog);
        for (std::size_t i = 2 * 4096 + 100; i < 2 * 4096 + 3000; ++i)
            files.store[i] = '\x5a';
        return files;
    }

    test::QuietLog quiet;
    TempFolder folder;
    fs::path file = folder / "save.db";
    LogCapture log;
};

TEST_F(SaveStoreFailureTest, DamagedFileIsKeptAsideIntactAndANewStoreStarts) {
    struct Case {
        const char* name;
        std::function<StoreFiles()> files;
    };
    const std::string garbage = std::string(2000, '#') + "these are not the bytes of a store";
    // clang-format off
    const Case cases[] = {
        {"not a database",
         [&] {
             return StoreFiles{garbage, ""};
         }},
        {"not a database, with a log beside it",
         [&] {
             return StoreFiles{garbage, "a log left by a run"};
         }},
        {"damaged pages", [&] { return damagedPages(false); }},
        {"damaged pages, with a log beside it", [&] { return damagedPages(true); }},
        {"cut short",
         [&] {
             return StoreFiles{soundStore(400, false).store.substr(0, 3 * 4096 + 1000), ""};
         }},
        {"another table layout",
         [&] {
             test::querySql(folder / "other.db",
                            "CREATE TABLE entries (a, b); INSERT INTO entries VALUES (1, 2)");
             return StoreFiles{test::readBytes(folder / "other.db"), ""};
         }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& old : filesStartingWith("save.db"))
            fs::remove(old);
        const StoreFiles damaged = c.files();
        test::writeBytes(file, damaged.store);
        if (!damaged.log.empty()) test::writeBytes(folder / "save.db-wal", damaged.log);
        log.clear();
        {
            SaveStore store(file);
            EXPECT_TRUE(store.isPersistent());
            EXPECT_TRUE(store.entries().empty());
            store.save("coins", 12);
        }
        // The damaged file and the files SQLite keeps beside it, under one new name.
        const std::vector<fs::path> aside = filesStartingWith("save.db.corrupt-");
        ASSERT_FALSE(aside.empty());
        const fs::path& kept = aside[0];
        for (const fs::path& companion : aside)
            EXPECT_TRUE(companion.string().starts_with(kept.string()));
        EXPECT_TRUE(test::readBytes(kept) == damaged.store) << "the file kept aside is not the damaged file";
        if (!damaged.log.empty()) {
            EXPECT_TRUE(test::readBytes(kept.string() + "-wal") == damaged.log)
                << "the log kept aside differs";
        }
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.contains("Store file " + file.string() + " is damaged"));
        EXPECT_TRUE(log.contains("it is kept as " + kept.string()));

        SaveStore reopened(file);
        EXPECT_EQ(reopened.load("coins", 0), 12);
        EXPECT_EQ(test::integrityCheck(file), "ok");
        EXPECT_EQ(log.entries().size(), 1u);
    }
}

TEST_F(SaveStoreFailureTest, DamagedFilesNeverReplaceFilesKeptBefore) {
    // Names the next moments would get are taken already; the store picks others.
    std::vector<fs::path> decoys;
    for (std::time_t t = std::time(nullptr), end = t + 3; t <= end; ++t) {
        std::tm utc{};
        gmtime_r(&t, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
        decoys.push_back(folder / (std::string("save.db.corrupt-") + stamp));
        test::writeBytes(decoys.back(), "decoy");
    }
    for (const char* garbage : {"first garbage", "second garbage"}) {
        test::writeBytes(file, garbage);
        SaveStore store(file);
        EXPECT_TRUE(store.isPersistent());
    }
    for (const fs::path& decoy : decoys)
        EXPECT_EQ(test::readBytes(decoy), "decoy");
    std::vector<std::string> kept;
    for (const fs::path& aside : filesStartingWith("save.db.corrupt-"))
        kept.push_back(test::readBytes(aside));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept.size(), decoys.size() + 2);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "first garbage"), 1);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "second garbage"), 1);
}

// A folder nobody may write. chmod does not stop root (tests run as root in CI), so where it
// does not hold the place is under a regular file instead, which stops everyone.
fs::path unwritableFolder(const TempFolder& folder) {
    const fs::path locked = folder / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    if (!std::ofstream(locked / "probe")) return locked;
    fs::remove(locked / "probe");
    test::writeBytes(folder / "plain-file", "not a folder");
    return folder / "plain-file";
}

TEST_F(SaveStoreFailureTest, UnwritableFolderIsReportedOnceAndValuesStayInMemory) {
    const fs::path place = unwritableFolder(folder) / "save.db";
    SaveStore store(place);
    EXPECT_FALSE(store.isPersistent());
    for (int i = 0; i < 50; ++i)
        store.save("run." + std::to_string(i), i);
    store.deleteKey("run.0");
    for (int i = 1; i < 50; ++i)
        EXPECT_EQ(store.load("run." + std::to_string(i), -1), i);
    EXPECT_FALSE(store.hasKey("run.0"));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_TRUE(
        log.contains("Store file " + place.string() + " cannot be opened: unable to open database file"));
}

// No file may grow from here on, as on a full disk (root included). The signal would end the
// process instead of failing the write.
void fillTheDisk() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit noGrowth{0, 0};
    setrlimit(RLIMIT_FSIZE, &noGrowth);
}

// The disk fills before the game starts or while it runs: the failure is reported once, the values
// of the file stay readable under those of this run, and the file keeps everything saved before.
TEST_F(SaveStoreFailureTest, FullDiskIsReportedOnceAndLosesNothingSaved) {
    struct Case {
        const char* name;
        bool fullBeforeOpening;
        const char* report;
    };
    // clang-format off
    const Case cases[] = {
        {"full at launch", true, " cannot be opened: "},
        {"full while running", false, " cannot be written: "},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SaveStore store(file);
            store.save("coins", 5);
            store.save("level", 2);
        }
        const std::string failure = test::runInChild([&]() -> std::string {
            if (c.fullBeforeOpening) fillTheDisk();
            SaveStore store(file);
            if (!c.fullBeforeOpening) fillTheDisk();
            if (store.load("coins", 0) != 5) return "the saved values are not readable";
            for (int i = 0; i < 20; ++i)
                store.save("run." + std::to_string(i), i);
            store.save("coins", 6);
            store.deleteKey("level");
            if (store.isPersistent()) return "the store still claims to write";
            if (log.entries().size() != 1) return std::to_string(log.entries().size()) + " log entries";
            if (!log.contains("Store file " + file.string() + c.report))
                return "unexpected log entry: " + log.entries()[0].message;
            if (store.load("coins", 0) != 6 || store.load("run.19", 0) != 19 || store.hasKey("level"))
                return "the values of this run are not kept";
            return "";
        });
        EXPECT_EQ(failure, "");
        EXPECT_EQ(test::integrityCheck(file), "ok");
        SaveStore store(file);
        EXPECT_EQ(store.load("coins", 0), 5);
        EXPECT_EQ(store.load("level", 0), 2);
        EXPECT_FALSE(store.hasKey("run.0"));
    }
}

// A folder the game may not write is reported with that reason, not with whatever SQLite looked up
// last ("No such file or directory"). Root passes every permission check, so as root the store is
// opened by a child that runs as an unprivileged user.
TEST_F(SaveStoreFailureTest, AReadOnlyFolderIsReportedAsPermissionDenied) {
    const fs::path readOnly = folder / "read-only";
    fs::create_directory(readOnly);
    fs::permissions(folder.path(), fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    auto reportsPermission = [&] {
        LogCapture capture;
        SaveStore store(readOnly / "save.db");
        return !store.isPersistent() && capture.contains("(Permission denied)") &&
               !capture.contains("No such file");
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(reportsPermission()) << "the log says why";
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(reportsPermission() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the log gives another reason; 2: cannot drop privileges";
}

} // namespace
} // namespace engine
