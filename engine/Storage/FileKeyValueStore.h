#pragma once

#include <filesystem>
#include <string>

#include "engine/Storage/AtomicFile.h"
#include "engine/Storage/MemoryKeyValueStore.h"

namespace Engine {

// The store kept in one JSON file in the user's data folder. Values are read when the store is
// made; Save writes the whole file atomically (a temp file in the same folder, written, flushed
// and synced, renamed over the old one, then the folder synced), so a crash or a full disk never
// leaves a torn file: a restart reads either the old values or the new ones.
//
// The file is outside input: one that is truncated, corrupt or not ours is reported with one
// warning, kept beside it as "<file>.corrupt", and the store starts empty.
class FileKeyValueStore : public MemoryKeyValueStore {
  public:
    // The system calls a save goes through; tests replace one to fail a save midway.
    using FileOps = AtomicFile::Ops;
    static FileOps SystemFileOps() { return AtomicFile::SystemOps(); }

    static constexpr const char* kFileName = "preferences.json";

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
    void Load();
    void SetAside(const std::string& reason);

    std::filesystem::path _folder;
    FileOps _ops;
    bool _failureReported = false;
};

}  // namespace Engine
