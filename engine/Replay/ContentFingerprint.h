#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine::Replay {

// The fingerprint of the content a session was played with: a digest over every JSON file
// under the content folder (configs, scene layouts, templates, the road network), in the
// order of their paths, each with its path and size. Those files decide what happens in a
// game; art and sound only decide how it looks and sounds, and the browser build ships them
// in other encodings, so they are left out and a session recorded in a browser replays on a
// desktop build of the same content.
class ContentFingerprint {
  public:
    static constexpr size_t kMaxFiles = 10000;
    static constexpr uintmax_t kMaxBytes = 64u * 1024u * 1024u;

    // None, with `error`, when the folder is missing or cannot be read whole.
    static std::optional<uint64_t> Of(const std::filesystem::path& contentRoot, std::string& error);

    // "0123456789abcdef": how files and messages write one.
    static std::string Hex(uint64_t fingerprint);
};

}  // namespace Engine::Replay
