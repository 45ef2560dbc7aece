#include "engine/Storage/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace fs = std::filesystem;

namespace {
std::string SystemErrorText(int err) {
    return std::strerror(err);
}
}  // namespace

AtomicFile::Ops AtomicFile::SystemOps() {
    Ops ops;
    ops.write = [](int fd, const void* data, size_t size) { return ::write(fd, data, size); };
    ops.fsync = [](int fd) { return ::fsync(fd); };
    ops.rename = [](const char* from, const char* to) { return std::rename(from, to); };
    return ops;
}

std::string AtomicFile::Write(const fs::path& requested, std::string_view data, mode_t mode,
                              const Ops& given) {
    const Ops system = SystemOps();
    const auto& write = given.write ? given.write : system.write;
    const auto& fsync = given.fsync ? given.fsync : system.fsync;
    const auto& rename = given.rename ? given.rename : system.rename;

    std::error_code ec;
    fs::path path = requested;
    if (fs::is_symlink(path, ec)) {
        path = fs::weakly_canonical(requested, ec);
        if (ec)
            return "cannot follow the link (" + ec.message() + ")";
    }
    // A rename would put the file in the place of a device, a pipe or a folder (as root even of
    // /dev/full itself), so only plain files are replaced.
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "not a plain file, so it is not replaced";

    fs::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::string tempName = path.string() + kTempMarker + "XXXXXX";
    int fd = ::mkstemp(tempName.data());
    if (fd < 0)
        return "cannot make a temp file (" + SystemErrorText(errno) + ")";

    auto abandon = [&](const std::string& what) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempName.c_str());
        return what;
    };

    // mkstemp makes the file for its owner alone; the umask can only be read by setting it.
    // Whatever the mask, the owner keeps reading and writing what it asked for: a mask that took
    // that away (the browser's file system starts with 0777) would leave a file the game cannot
    // read back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, (mode & ~mask) | (mode & (S_IRUSR | S_IWUSR))) != 0)
        return abandon("cannot set the temp file's permissions (" + SystemErrorText(errno) + ")");

    size_t written = 0;
    while (written < data.size()) {
        ssize_t n = write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return abandon("write failed (" + SystemErrorText(n < 0 ? errno : EIO) + ")");
        written += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0)
        return abandon("flush failed (" + SystemErrorText(errno) + ")");
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0)
        return abandon("close failed (" + SystemErrorText(errno) + ")");
    if (rename(tempName.c_str(), path.c_str()) != 0)
        return abandon("rename failed (" + SystemErrorText(errno) + ")");

    // The rename itself lives in the folder; without this a power cut may still undo it.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return "cannot open the folder to sync it (" + SystemErrorText(errno) + ")";
    const int synced = fsync(dir);
    const int syncError = errno;
    ::close(dir);
    // Some file systems cannot sync a folder at all; the file itself is already safe there.
    if (synced != 0 && syncError != EINVAL && syncError != ENOTSUP)
        return "folder sync failed (" + SystemErrorText(syncError) + ")";
    return {};
}

}  // namespace Engine
