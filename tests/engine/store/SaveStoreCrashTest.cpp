// Killing the game while it saves: the file stays sound and keeps every save that had returned.

#include "StoreTestSupport.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

namespace engine {
namespace {

using test::TempFolder;

// A few hundred keys, rewritten over and over: the file stays small while each save rewrites pages
// that earlier saves wrote.
constexpr int kSlots = 300;

std::string slotKey(int save) {
    return "slot." + std::to_string(save % kSlots);
}

constexpr int kStarted = -1;

// The child: says it runs, then saves number `first`, `first + 1`, ... each under its slot, and
// reports each number through the pipe once its save has returned. Never comes back.
[[noreturn]] void saveUntilKilled(const std::filesystem::path& file, int first, int pipe) {
    if (write(pipe, &kStarted, sizeof kStarted) != sizeof kStarted) _exit(1);
    SaveStore store(file);
    for (int save = first;; ++save) {
        store.save(slotKey(save), save);
        if (write(pipe, &save, sizeof save) != sizeof save) _exit(1);
    }
}

TEST(SaveStoreCrashTest, KilledWhileSavingKeepsEverySaveThatReturned) {
    const test::QuietLog quiet;
    TempFolder folder;
    const std::filesystem::path file = folder / "save.db";
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20'000);
    int lastReturned = -1; // the highest save known to have returned, over all runs
    int runsThatSaved = 0;

    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            saveUntilKilled(file, lastReturned + 1, fds[1]);
        }
        close(fds[1]);
        // The delay counts from when the child runs, however busy the machine; it still opens the
        // store within it, so some kills come while it opens.
        int started = 0;
        ASSERT_EQ(read(fds[0], &started, sizeof started), static_cast<ssize_t>(sizeof started));
        ASSERT_EQ(started, kStarted);
        // Every other run waits for the first returned save before the delay, so however slow the
        // machine, many kills come while saving; the other runs also kill while the store opens.
        const int before = lastReturned;
        if (run % 2 == 1) {
            int save = 0;
            ASSERT_EQ(read(fds[0], &save, sizeof save), static_cast<ssize_t>(sizeof save));
            lastReturned = save;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself";
        for (int save; read(fds[0], &save, sizeof save) == sizeof save;)
            lastReturned = save;
        runsThatSaved += lastReturned > before ? 1 : 0;
        close(fds[0]);

        ASSERT_EQ(test::integrityCheck(file), "ok");
        LogCapture log;
        SaveStore store(file);
        ASSERT_TRUE(store.isPersistent());
        ASSERT_TRUE(log.entries().empty()) << log.entries()[0].message;
        // Each slot holds its latest returned save, or the one after it when that one was
        // committed but the child died before reporting it.
        for (int save = std::max(0, lastReturned - kSlots + 1); save <= lastReturned; ++save) {
            const int held = store.load(slotKey(save), -1);
            const bool committedUnreported = save + kSlots == lastReturned + 1 && held == lastReturned + 1;
            if (held != save && !committedUnreported) {
                FAIL() << slotKey(save) << " holds " << held << ", expected " << save;
            }
        }
    }
    // Many kills must come while saving, not before the first save.
    EXPECT_GT(runsThatSaved, 50);
}

} // namespace
} // namespace engine
