/*
 * Reduces a folder's .json files to one 64-bit number that depends on their relative paths and
 * bytes. Of lists the files, sorts them, then feeds each into a single digest; a failure on the
 * way fills error and returns nullopt instead of a partial result. Hex turns the number into text.
 */
#include "engine/Replay/ContentFingerprint.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/Replay/Digest.h"

namespace Engine::Replay {

namespace fs = std::filesystem;

std::optional<uint64_t> ContentFingerprint::Of(const fs::path& root, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        error = root.string() + ": no content folder there";
        return std::nullopt;
    }
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json")
            continue;
        if (files.size() >= kMaxFiles) {
            error = root.string() + ": more than " + std::to_string(kMaxFiles) + " content files";
            return std::nullopt;
        }
        // Relative paths with forward slashes keep the root's location and the platform's
        // separator out of the result.
        files.push_back(it->path().lexically_relative(root).generic_string());
    }
    if (ec) {
        error = root.string() + ": cannot be read: " + ec.message();
        return std::nullopt;
    }
    // Directory iteration has no specified order, and the digest depends on order.
    std::sort(files.begin(), files.end());
    Digest digest;
    uintmax_t total = 0;
    std::vector<char> bytes;
    for (const std::string& rel : files) {
        bytes.clear();
        std::FILE* f = std::fopen((root / rel).string().c_str(), "rb");
        bool readable = f != nullptr;
        char chunk[16384];
        // Stops soon after one file passes kMaxBytes, at most a chunk over, and the total check
        // below then rejects it.
        for (size_t n = 0; f && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() <= kMaxBytes;)
            bytes.insert(bytes.end(), chunk, chunk + n);
        if (f) {
            // fread returns 0 both at the end and on an error; ferror tells them apart.
            readable = std::ferror(f) == 0;
            std::fclose(f);
        }
        if (!readable) {
            error = (root / rel).string() + ": cannot be read";
            return std::nullopt;
        }
        total += bytes.size();
        if (total > kMaxBytes) {
            error = root.string() + ": more content than a fingerprint reads";
            return std::nullopt;
        }
        digest.Add(rel);
        // The zero byte ends the path and the length precedes the content, so bytes cannot shift
        // between name and content, or between files, and still feed the same stream.
        digest.Add("\0", 1);
        digest.AddU64(bytes.size());
        digest.Add(bytes.data(), bytes.size());
    }
    return digest.value();
}

std::string ContentFingerprint::Hex(uint64_t fingerprint) {
    // Sixteen digits and the terminator; 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fingerprint));
    return text;
}

}  // namespace Engine::Replay
