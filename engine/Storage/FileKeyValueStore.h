#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/types.h>

#include "engine/Storage/AtomicFile.h"
#include "engine/Storage/MemoryKeyValueStore.h"

namespace Engine {

// The store kept in one JSON file in the user's data folder. Values are read when the store is
// made; Save writes the whole file atomically (a temp file in the same folder, written, flushed
// and synced, renamed over the old one, then the folder synced), so a crash or a full disk never
// leaves a torn file: a restart reads either the old values or the new ones.
//
// The file is outside input: one that is truncated, corrupt, not ours or cannot be read at all
// is reported with one warning, set aside beside it as "<file>.corrupt.<n>" (n counting up, the
// newest kSetAsideKept kept), and the store starts empty. A file that could not be set aside is
// never written over: saves fail, with an error, until it can be.
class FileKeyValueStore : public MemoryKeyValueStore {
  public:
    // The system calls the store goes through; tests replace one to fail a load or a save midway.
    struct FileOps : AtomicFile::Ops {
        std::function<int(const char* path, int flags)> open;
        std::function<ssize_t(int fd, void* data, size_t size)> read;
    };
    static FileOps SystemFileOps();

    static constexpr const char* kFileName = "preferences.json";
    static constexpr const char* kSetAsideMarker = ".corrupt.";
    // Enough to look back over a few bad starts; a disk that keeps corrupting files must not
    // fill the folder with them.
    static constexpr int kSetAsideKept = 5;

    // `folder` is made on the first save if missing.
    explicit FileKeyValueStore(std::filesystem::path folder, FileOps ops = SystemFileOps());

    // A failed save logs one error; failures after it stay quiet until a save works again.
    bool Save() override;

    const std::filesystem::path& folder() const { return _folder; }
    std::filesystem::path filePath() const { return _folder / kFileName; }

    // Where the game keeps its data without a platform layer: $XDG_DATA_HOME/parcel-city, else
    // ~/.local/share/parcel-city.
    static std::filesystem::path DefaultFolder();

  private:
    struct SetAsideResult {
        bool moved = false;  // false with no error: the file had already gone
        std::filesystem::path aside;
        std::string error;
    };

    void Load();
    std::string ReadWhole(const std::filesystem::path& path, std::string& text) const;
    void SetAsideUnread(const std::string& reason);
    SetAsideResult SetAside();

    std::filesystem::path _folder;
    FileOps _ops;
    bool _failureReported = false;
    // Why the file at filePath() was not loaded, while it still sits there: a save would
    // otherwise replace it unread.
    std::string _unreadFile;
};

}  // namespace Engine
