#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/Resources/Resources.h"

namespace Scenes {

// What a file under content/ was read as, kept for as long as the file stays the same (its size
// and time of change): a scene entered again, or a template made again, reads and checks its
// layout and graphs once per run rather than each time. An edited file is read afresh, so a
// designer's change still shows at the next scene load.
template <class T>
class ContentCache {
  public:
    // The value read from `relativePath` (with `salt`, anything else it was made from), or none.
    const T* Find(const std::string& relativePath, uint64_t salt = 0) const {
        auto it = _entries.find(relativePath);
        if (it == _entries.end() || it->second.stamp != Stamp(relativePath, salt))
            return nullptr;
        return &it->second.value;
    }
    const T& Keep(const std::string& relativePath, T value, uint64_t salt = 0) {
        Entry& e = _entries[relativePath];
        e.stamp = Stamp(relativePath, salt);
        e.value = std::move(value);
        return e.value;
    }

  private:
    struct FileStamp {
        std::string root;
        std::optional<std::filesystem::file_time_type> time;
        std::uintmax_t size = 0;
        uint64_t salt = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        FileStamp stamp;
        T value;
    };
    static FileStamp Stamp(const std::string& relativePath, uint64_t salt) {
        FileStamp s;
        s.root = Engine::Resources::contentRoot().string();
        s.salt = salt;
        std::error_code ec;
        const std::filesystem::path full = Engine::Resources::contentRoot() / relativePath;
        const auto time = std::filesystem::last_write_time(full, ec);
        if (!ec)
            s.time = time;
        const auto size = std::filesystem::file_size(full, ec);
        s.size = ec ? 0 : size;
        return s;
    }

    std::map<std::string, Entry> _entries;
};

}  // namespace Scenes
