#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace Engine {

// Files written whole or not at all. The bytes go to a temp file beside the target
// ("<name>.tmp-XXXXXX", so the rename never crosses file systems); every write, the sync and
// the close are checked, and only then is it renamed over the target and the folder synced.
// Whatever fails on the way (a full disk, a folder we may not write, a target that is not a
// plain file), the old file stays as it was and no temp file is left behind.
class AtomicFile {
  public:
    // The system calls the writer goes through; tests replace one to fail a write midway.
    struct Ops {
        std::function<ssize_t(int fd, const void* data, size_t size)> write;
        std::function<int(int fd)> fsync;
        std::function<int(const char* from, const char* to)> rename;
    };
    static Ops SystemOps();

    // What the temp files' names carry after the target's name.
    static constexpr const char* kTempMarker = ".tmp-";

    // Empty when `data` is now the whole of `path`; otherwise why not, as "write failed (No
    // space left on device)". The file gets the permission bits `mode` less the umask (the
    // default keeps it the player's own). Missing calls in `ops` are the system's. A symbolic
    // link is followed: the file it names is replaced and the link stays.
    static std::string Write(const std::filesystem::path& path, std::string_view data, mode_t mode = 0600,
                             const Ops& ops = SystemOps());
};

}  // namespace Engine
