/*
 * Checks the key-value stores and the whole-file writer against real files in throwaway folders.
 * Most file tests follow one path: put a file or an obstacle on disk, build a store, change
 * values, save, then read the result back through a second store or as raw bytes. Disk faults are
 * injected by replacing single operations in an ops struct with lambdas that set errno and return
 * -1, as the system calls do. Log output is captured too, because how often a problem is reported
 * is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log/Log.h"
#include "engine/Storage/AtomicFile.h"
#include "engine/Storage/FileKeyValueStore.h"
#include "engine/Storage/MemoryKeyValueStore.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp overwrites the six X characters in place and returns the same buffer, so the
        // pattern has to be a writable string. The result is copied into path before that string
        // goes out of scope.
        std::string pattern = (fs::temp_directory_path() / "parcel-store-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor ends the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Reads in binary so the bytes compare exactly. A file that is missing or cannot be opened gives
// an empty string, the same as an empty file.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held, but does not create its parent folder, so tests make that
// first. The stream closes on return, so the bytes can be read back straight away.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

TEST(MemoryStore, TypedValuesWithDefaults) {
    MemoryKeyValueStore store;
    EXPECT_EQ(store.GetInt("FirstLogin"), 0);
    EXPECT_EQ(store.GetFloat("Volume"), 0.0f);
    EXPECT_EQ(store.GetString("Name"), "");
    EXPECT_EQ(store.GetInt("FirstLogin", 7), 7);

    store.SetInt("FirstLogin", 1);
    store.SetFloat("Volume", 0.25f);
    store.SetString("Name", "Olga");
    EXPECT_EQ(store.GetInt("FirstLogin"), 1);
    EXPECT_EQ(store.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(store.GetString("Name"), "Olga");

    // A key read as another type than it holds answers the default; writing replaces the type.
    EXPECT_EQ(store.GetFloat("FirstLogin"), 0.0f);
    // The key held an int until here. After this write the int read must fall back to its default
    // rather than find the old 1.
    store.SetString("FirstLogin", "yes");
    EXPECT_EQ(store.GetInt("FirstLogin"), 0);
    EXPECT_EQ(store.GetString("FirstLogin"), "yes");

    store.DeleteKey("Name");
    EXPECT_FALSE(store.HasKey("Name"));
    store.DeleteKey("Absent");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("FirstLogin"));
}

// The count goes up for failed saves as well: one success and one forced failure make 2.
TEST(MemoryStore, SaveCountsAndCanBeMadeToFail) {
    MemoryKeyValueStore store;
    EXPECT_TRUE(store.Save());
    store.SetSaveFails(true);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.saveCount(), 2);
}

// googletest builds a new fixture for each test, so each gets its own temp folder. The "data"
// folder inside it is deliberately not created here, which lets tests start from a folder that
// does not exist; those that plant files must create it first.
class FileStore : public ::testing::Test {
  protected:
    TempFolder temp;
    fs::path folder() const { return temp.path / "data"; }
    fs::path file() const { return folder() / FileKeyValueStore::kFileName; }
    // Builds the name expected for the n-th set-aside copy: the store's file name followed by
    // ".corrupt.1", ".corrupt.2" and so on.
    fs::path aside(int n) const {
        return folder() / (std::string(FileKeyValueStore::kFileName) + ".corrupt." + std::to_string(n));
    }
};

TEST_F(FileStore, ValuesSurviveARestartWithTheirTypes) {
    {
        FileKeyValueStore store(folder());  // the folder does not exist yet
        EXPECT_EQ(store.GetInt("FirstLogin"), 0);
        store.SetInt("FirstLogin", 1);
        // These values are the ones a text format loses most easily: the lowest int32, a fraction
        // with no exact binary form, an infinity that JSON has no number for, and a string that
        // needs escaping.
        store.SetInt("Min", std::numeric_limits<int32_t>::min());
        store.SetFloat("Volume", 0.1f);
        store.SetFloat("Odd", std::numeric_limits<float>::infinity());
        store.SetString("Name", "Zoë \"quoted\"\nline");
        ASSERT_TRUE(store.Save());
    }
    // The first store is gone by now, so whatever this one answers must have come from the disk.
    FileKeyValueStore store(folder());
    EXPECT_EQ(store.GetInt("FirstLogin"), 1);
    EXPECT_EQ(store.GetInt("Min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetFloat("Volume"), 0.1f) << "floats come back bit for bit";
    EXPECT_TRUE(std::isinf(store.GetFloat("Odd")));
    EXPECT_EQ(store.GetString("Name"), "Zoë \"quoted\"\nline");
    EXPECT_EQ(store.GetFloat("FirstLogin"), 0.0f) << "the int stays an int";

    store.DeleteAll();
    // An emptied store has to be saved as well. Without this save the old file would bring
    // FirstLogin back in the next store.
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(FileKeyValueStore(folder()).HasKey("FirstLogin"));
}

TEST_F(FileStore, SavingLeavesNoTempFilesAndCleansStaleOnes) {
    fs::create_directories(folder());
    // Stands in for what a save leaves when the process dies before its rename. The saves below
    // must remove it although another store made it.
    WriteFile(folder() / (std::string(FileKeyValueStore::kFileName) + ".tmp-abc123"), "half a save");
    FileKeyValueStore store(folder());
    store.SetInt("A", 1);
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Save());
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), FileKeyValueStore::kFileName);
    }
    // The count is needed besides the name check, since the loop above would also pass on an empty
    // folder.
    EXPECT_EQ(files, 1);
}

TEST_F(FileStore, BadFilesAreKeptAsideWithOneWarningAndTheStoreStartsEmpty) {
    // A valid file, used only to cut the truncated case from. It holds FirstLogin, so a store that
    // kept part of a broken file would show up in the HasKey check below.
    const std::string good =
        R"({"format":"parcel-city-store","version":1,"values":{"FirstLogin":{"type":"int","value":1}}})";
    // The number cases each break one limit: 4294967296 is 2^32 and does not fit an int32, 1.5 is
    // not whole, and 1e300 is far above the largest float, about 3.4e38.
    const std::string cases[] = {
        "",                               // empty
        good.substr(0, good.size() / 2),  // truncated
        "\x01\x02garbage\xff",            // not text at all
        "[1,2,3]",                        // JSON, not ours
        R"({"format":"other","version":1,"values":{}})",
        R"({"format":"parcel-city-store","version":99,"values":{}})",
        R"({"format":"parcel-city-store","version":1,"values":{"A":{"type":"int","value":4294967296}}})",
        R"({"format":"parcel-city-store","version":1,"values":{"A":{"type":"int","value":1.5}}})",
        R"({"format":"parcel-city-store","version":1,"values":{"A":{"type":"float","value":1e300}}})",
        R"({"format":"parcel-city-store","version":1,"values":{"A":{"type":"float","value":"lots"}}})",
        R"({"format":"parcel-city-store","version":1,"values":{"A":{"type":"string","value":3}}})",
        R"({"format":"parcel-city-store","version":1,"values":{"A":{"type":"bool","value":true}}})",
        R"({"format":"parcel-city-store","version":1,"values":{"A":5}})",
        R"({"format":"parcel-city-store","version":1,"values":{"A":)" + std::string(100000, '[') +
            std::string(100000, ']') + "}}",  // nested far too deep for the parser's stack
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Starting from an empty folder makes the set-aside number 1 in every round.
        fs::remove_all(folder());
        fs::create_directories(folder());
        WriteFile(file(), text);
        // The capture must exist before the store, because the file is read and the warning logged
        // during construction.
        LogCapture log;
        FileKeyValueStore store(folder());
        EXPECT_FALSE(store.HasKey("A"));
        EXPECT_FALSE(store.HasKey("FirstLogin"));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        // Together with the line above this means one entry in total, and that entry is the
        // warning.
        EXPECT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(ReadFile(aside(1)), text) << "the bad file is kept for inspection";
        EXPECT_FALSE(fs::exists(file()));
    }
}

// Here the content is valid and only reading it fails. The store cannot know what it missed, so
// the file has to be moved away before a save may use its name.
TEST_F(FileStore, AFileThatCannotBeReadIsSetAsideNotWrittenOver) {
    const std::string saved =
        R"({"format":"parcel-city-store","version":1,"values":{"FirstLogin":{"type":"int","value":1},)"
        R"("Name":{"type":"string","value":"Olga"}}})";
    struct Fault {
        const char* what;
        FileKeyValueStore::FileOps ops;
        bool denyEveryone = false;  // the file's mode is 000
    };
    auto denied = FileKeyValueStore::FileOps{};
    denied.open = [](const char*, int) {
        errno = EACCES;
        return -1;
    };
    auto diskError = FileKeyValueStore::FileOps{};
    diskError.read = [](int, void*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    // Delivers the first 10 bytes and then fails, so a store that took the first part for the
    // whole file would be caught. The counter lives inside the lambda, and the copies made for the
    // table below are taken before the first call, so they start at 0.
    auto failsMidway = FileKeyValueStore::FileOps{};
    failsMidway.read = [calls = 0](int fd, void* data, size_t) mutable -> ssize_t {
        if (calls++ == 0)
            return ::read(fd, data, 10);
        errno = EIO;
        return -1;
    };
    for (const Fault& fault :
         {Fault{"open refused", denied}, Fault{"read error", diskError},
          Fault{"read error after the first bytes", failsMidway}, Fault{"mode 000", {}, true}}) {
        SCOPED_TRACE(fault.what);
        fs::remove_all(folder());
        fs::create_directories(folder());
        WriteFile(file(), saved);
        if (fault.denyEveryone) {
            fs::permissions(file(), fs::perms::none);
            if (std::ifstream(file()).is_open())
                continue;  // root reads it anyway; the injected refusal above stands in
        }
        {
            // The inner scope ends the faulty store before the results are checked with the
            // default operations.
            LogCapture log;
            FileKeyValueStore store(folder(), fault.ops);
            EXPECT_FALSE(store.HasKey("FirstLogin"));
            ASSERT_EQ(log.entries().size(), 1u);
            EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
            // The warning has to name the new path, so that the player can find the old data.
            EXPECT_NE(log.entries()[0].text.find(aside(1).string()), std::string::npos)
                << log.entries()[0].text;
            store.SetInt("FirstLogin", 2);
            EXPECT_TRUE(store.Save()) << "the player's new choices still save";
        }
        EXPECT_EQ(FileKeyValueStore(folder()).GetInt("FirstLogin"), 2);
        // Renaming a file keeps its mode, so in the "mode 000" round the copy is still unreadable
        // until this line gives the owner access.
        fs::permissions(aside(1), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadFile(aside(1)), saved) << "every key of the unread file is kept";
    }
}

TEST_F(FileStore, AFileThatCannotBeSetAsideIsNeverWrittenOver) {
    fs::create_directories(folder());
    WriteFile(file(), "not ours");
    // Shared between the test and the lambda, so clearing it later also reaches whatever copy of
    // the operations the store holds.
    auto blocked = std::make_shared<bool>(true);
    auto ops = FileKeyValueStore::FileOps{};
    // Only renames to a set-aside name are refused. The rename that finishes a save would still
    // succeed, so the old content survives only if the store itself declines to save.
    ops.rename = [blocked](const char* from, const char* to) {
        if (*blocked && std::string(to).find(".corrupt.") != std::string::npos) {
            errno = EACCES;
            return -1;
        }
        return std::rename(from, to);
    };
    LogCapture log;
    FileKeyValueStore store(folder(), ops);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    store.SetInt("FirstLogin", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "refused, and said so once";
    EXPECT_EQ(ReadFile(file()), "not ours");
    EXPECT_FALSE(fs::exists(aside(1)));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temp file left behind";

    // Once the file can be moved, the next save moves it and writes what the player did.
    *blocked = false;
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(aside(1)), "not ours");
    EXPECT_EQ(FileKeyValueStore(folder()).GetInt("FirstLogin"), 1);
}

TEST_F(FileStore, EverySetAsideCopyIsKeptUpToTheNewestFew) {
    fs::create_directories(folder());
    // Not numbered copies of ours: an older build's single copy and someone's notes stay.
    fs::path older = file();
    older += ".corrupt";
    fs::path notes = file();
    notes += ".corrupt.notes";
    WriteFile(older, "from an older build");
    WriteFile(notes, "what broke");
    // Two more bad starts than copies kept, so the two oldest copies, 1 and 2, must be gone at the
    // end while 3 and later remain.
    const int starts = FileKeyValueStore::kSetAsideKept + 2;
    for (int i = 1; i <= starts; ++i) {
        WriteFile(file(), "bad " + std::to_string(i));
        // Building the store is enough to move the bad file aside; no save is needed. Each round
        // must take the next number, even after older copies have been dropped.
        FileKeyValueStore store(folder());
        EXPECT_EQ(ReadFile(aside(i)), "bad " + std::to_string(i));
    }
    for (int i = 1; i <= starts; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fs::exists(aside(i)), i > starts - FileKeyValueStore::kSetAsideKept);
    }
    EXPECT_EQ(ReadFile(older), "from an older build");
    EXPECT_EQ(ReadFile(notes), "what broke");

    // A copy the player removed leaves a gap that is not refilled: numbers keep their age order.
    fs::remove(aside(starts - 1));
    WriteFile(file(), "bad again");
    // The highest number left is that of the last start, so this copy gets the one after it and
    // the gap below stays open.
    FileKeyValueStore store(folder());
    EXPECT_EQ(ReadFile(aside(starts + 1)), "bad again");
    EXPECT_FALSE(fs::exists(aside(starts - 1)));
}

TEST_F(FileStore, AFailedWriteKeepsThePreviousValueReadable) {
    {
        FileKeyValueStore store(folder());
        store.SetInt("FirstLogin", 1);
        ASSERT_TRUE(store.Save());
    }
    struct Fault {
        const char* step;
        FileKeyValueStore::FileOps ops;
    };
    auto failWrite = FileKeyValueStore::FileOps{};
    failWrite.write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    // Returning a short count is allowed for write, so the saver has to call again for the rest,
    // and it is that second call which fails.
    auto shortWrite = FileKeyValueStore::FileOps{};
    // Half the bytes go out, then the disk is full: the torn temp file must never be used.
    shortWrite.write = [calls = 0](int fd, const void* data, size_t size) mutable -> ssize_t {
        if (calls++ == 0)
            return ::write(fd, data, size / 2);
        errno = ENOSPC;
        return -1;
    };
    // By the time fsync runs all bytes have been written, yet a failure here must still stop the
    // save before the new file takes the old one's place.
    auto failSync = FileKeyValueStore::FileOps{};
    failSync.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    auto failRename = FileKeyValueStore::FileOps{};
    failRename.rename = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    for (const Fault& fault : {Fault{"write", failWrite}, Fault{"short write", shortWrite},
                               Fault{"fsync", failSync}, Fault{"rename", failRename}}) {
        SCOPED_TRACE(fault.step);
        // Loading goes through the same operations but uses none of the failing ones, so the store
        // starts with the saved 1 and only the save goes wrong.
        FileKeyValueStore store(folder(), fault.ops);
        store.SetInt("FirstLogin", 2);
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        // A separate store with working operations reads the disk, because the failing one still
        // holds 2 in memory.
        EXPECT_EQ(FileKeyValueStore(folder()).GetInt("FirstLogin"), 1);
        int files = 0;
        for (const auto& entry : fs::directory_iterator(folder())) {
            (void)entry;
            ++files;
        }
        EXPECT_EQ(files, 1) << "no temp file left behind";
    }
}

// The path given as the folder is itself an ordinary file, so no folder can be created there.
TEST_F(FileStore, AFolderThatCannotBeMadeFailsTheSave) {
    WriteFile(temp.path / "blocker", "a file where the folder should be");
    FileKeyValueStore store(temp.path / "blocker");
    store.SetInt("A", 1);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(FileStore, AFolderThatCannotBeWrittenIsReportedOnceUntilSavingWorksAgain) {
    WriteFile(temp.path / "blocker", "a file where the folder should be");
    FileKeyValueStore store(temp.path / "blocker" / "data");
    LogCapture log;
    // Five saves fail in a row with the values 0 to 4. Only the first may log, and the last value,
    // 4, is what must reach the disk later.
    for (int i = 0; i < 5; ++i) {
        store.SetInt("FirstLogin", i);
        EXPECT_FALSE(store.Save());
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one line for the player's log, not one per save";

    // The store has kept every value in memory; once the folder can be made they all land.
    fs::remove(temp.path / "blocker");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(FileKeyValueStore(temp.path / "blocker" / "data").GetInt("FirstLogin"), 4);
    // Puts the obstacle back after a successful save. That success must have reset the
    // reported-once state, so this failure logs a second error.
    fs::remove_all(temp.path / "blocker");
    WriteFile(temp.path / "blocker", "blocked again");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "a new failure after a success is news";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// ---- files written whole or not at all (saves, screenshots)

int FilesIn(const fs::path& folder) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    return files;
}

// Write answers with a reason when it fails and with an empty string when it succeeds, so each
// case looks for its phrase in the returned text.
TEST(AtomicFile, ATargetThatCannotTakeTheFileIsLeftAsItWasWithAReason) {
    TempFolder temp;
    fs::create_directory(temp.path / "folder");
    const struct {
        fs::path target;
        const char* says;
    } cases[] = {
        {"/dev/full", "not a plain file"},  // renaming over it would replace the device
        {"/proc/version", "cannot make a temp file"},
        {temp.path / "folder", "not a plain file"},
        {temp.path / "missing" / "file.png", "cannot make a temp file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.string());
        const bool wasDevice = fs::is_character_file(c.target);
        EXPECT_NE(AtomicFile::Write(c.target, "new").find(c.says), std::string::npos);
        EXPECT_EQ(fs::is_character_file(c.target), wasDevice);
    }
    EXPECT_NE(ReadFile("/proc/version"), "new");
    // The single entry is the empty folder made at the start.
    EXPECT_EQ(FilesIn(temp.path), 1) << "no temp file left behind";
    EXPECT_EQ(FilesIn(temp.path / "folder"), 0);
}

TEST(AtomicFile, AFullDiskMidwayKeepsTheOldFileWhole) {
    TempFolder temp;
    const fs::path target = temp.path / "shot.png";
    WriteFile(target, "the old picture");
    AtomicFile::Ops full;
    // The first call writes half of what it is given and the second reports a full disk, so the
    // failure comes with part of the new picture already in the temp file.
    full.write = [calls = 0](int fd, const void* data, size_t size) mutable -> ssize_t {
        if (calls++ == 0)
            return ::write(fd, data, size / 2);
        errno = ENOSPC;
        return -1;
    };
    EXPECT_EQ(AtomicFile::Write(target, "a new picture, twice as long", 0666, full),
              "write failed (No space left on device)");
    EXPECT_EQ(ReadFile(target), "the old picture");
    EXPECT_EQ(FilesIn(temp.path), 1);
}

TEST(AtomicFile, ReplacesTheFileALinkNamesWithTheModeAsked) {
    TempFolder temp;
    const fs::path real = temp.path / "real.png", link = temp.path / "link.png";
    WriteFile(real, "old");
    fs::create_symlink(real, link);
    // The umask belongs to the whole process, so it is fixed for the two writes and put back
    // straight after. With 022, the requested 0666 becomes 0644: the owner reads and writes,
    // others only read.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(AtomicFile::Write(link, "new", 0666), "");
    EXPECT_EQ(AtomicFile::Write(temp.path / "own.json", "mine"), "");
    ::umask(mask);
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(ReadFile(real), "new");
    EXPECT_EQ(
        fs::status(real).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(fs::status(temp.path / "own.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "saved data stays the player's own by default";
    // real.png, link.png and own.json, and no temp file.
    EXPECT_EQ(FilesIn(temp.path), 3);
}

TEST(AtomicFile, AMaskThatTakesEverythingStillLeavesTheOwnerItsFile) {
    TempFolder temp;
    // With this mask a file created with mode 0600 would end up with no permissions at all, so the
    // expected 0600 cannot come from the creation mode alone.
    const mode_t mask = ::umask(0777);  // how the browser build's file system starts
    EXPECT_EQ(AtomicFile::Write(temp.path / "own.json", "mine"), "");
    ::umask(mask);
    EXPECT_EQ(ReadFile(temp.path / "own.json"), "mine");
    EXPECT_EQ(fs::status(temp.path / "own.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(FileStoreFolder, DefaultFolderFollowsXdgDataHomeThenHome) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Copied because a later setenv may invalidate what getenv returned. After this the two
    // pointers serve only to tell whether the variables were set.
    std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";

    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(FileKeyValueStore::DefaultFolder(), fs::path("/data/xdg/parcel-city"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(FileKeyValueStore::DefaultFolder(), fs::path("/home/player/.local/share/parcel-city"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FileKeyValueStore::DefaultFolder(), fs::path("/home/player/.local/share/parcel-city"));

    // XDG_DATA_HOME is already unset here, so it needs restoring only if it had a value. HOME was
    // overwritten and needs both branches.
    if (xdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (home)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

}  // namespace
