#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "engine/Log/Log.h"
#include "engine/Storage/FileKeyValueStore.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

constexpr int kKills = 1000;

// The child saves forever: "FirstLogin" alternates 0 and 1 and "SaveNumber" counts the saves,
// and after each save that reported success it sends the number through the pipe. Only
// async-signal-safe calls happen around the kill (the store itself runs in the child alone).
[[noreturn]] void SaveUntilKilled(const fs::path& folder, int report) {
    FileKeyValueStore store(folder);
    int32_t n = store.GetInt("SaveNumber");
    for (;;) {
        ++n;
        store.SetInt("FirstLogin", n % 2);
        store.SetInt("SaveNumber", n);
        if (store.Save()) {
            if (::write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n))
                ::_exit(3);
        }
    }
}

// Every number the child confirmed before it died; the last one is what must have survived.
int32_t LastConfirmed(int fd, int32_t previous) {
    int32_t n = 0;
    int32_t last = previous;
    while (::read(fd, &n, sizeof n) == static_cast<ssize_t>(sizeof n))
        last = n;
    return last;
}

TEST(FileStoreCrashSafety, AKilledSaveLeavesTheOldOrTheNewValueNeverATornFile) {
    std::string pattern = (fs::temp_directory_path() / "parcel-crash-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    {
        FileKeyValueStore first(folder);
        first.SetInt("FirstLogin", 0);
        first.SetInt("SaveNumber", 0);
        ASSERT_TRUE(first.Save());
    }

    std::mt19937 random(12345);
    // Up to a few saves' worth of time, so kills land everywhere in a save: while the temp file
    // is written, synced, renamed and the folder synced, and in between saves.
    std::uniform_int_distribution<long> delayNs(0, 3'000'000);
    int32_t confirmed = 0;
    int tornOrLost = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            SaveUntilKilled(folder, report[1]);
        }
        ::close(report[1]);
        // Every other round waits for one finished save before the random delay, so that the
        // file keeps moving on however slow the machine is; the other rounds also kill the child
        // before or during its first save.
        if (kill % 2 == 1) {
            int32_t first = 0;
            if (::read(report[0], &first, sizeof first) == static_cast<ssize_t>(sizeof first))
                confirmed = first;
        }
        const timespec pause{0, delayNs(random)};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << status;
        confirmed = LastConfirmed(report[0], confirmed);
        ::close(report[0]);

        LogCapture log;
        FileKeyValueStore after(folder);
        const int32_t saved = after.GetInt("SaveNumber", -1);
        // The save in flight may or may not have landed; a confirmed save must have.
        const bool ok = log.entries().empty() && (saved == confirmed || saved == confirmed + 1) &&
                        after.GetInt("FirstLogin", -1) == saved % 2;
        if (!ok) {
            ++tornOrLost;
            ADD_FAILURE() << "kill " << kill << ": read SaveNumber " << saved << " after confirmed "
                          << confirmed
                          << (log.entries().empty() ? "" : ", log: " + log.entries().front().text);
            if (tornOrLost > 5)
                break;
        }
        confirmed = saved;
    }
    // Kills that always landed before the first save would prove nothing.
    EXPECT_GT(confirmed, kKills / 4) << "saves completed between the kills";
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), FileKeyValueStore::kFileName) << "nothing was set aside";
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
