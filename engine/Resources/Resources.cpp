#include "engine/Resources/Resources.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/Audio/AudioClip.h"
#include "engine/Log/Log.h"
#include "engine/Render/Sprite.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

struct State {
    std::vector<fs::path> folders;
    fs::path contentRoot;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;  // null: known missing
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

std::vector<fs::path> DefaultFolders(const fs::path& contentRoot) {
    std::vector<fs::path> folders;
#ifdef PARCEL_ART_DIR
    folders.emplace_back(PARCEL_ART_DIR);
#endif
    folders.push_back(contentRoot);
    return folders;
}

State& S() {
    static State state = [] {
        State s;
#ifdef PARCEL_CONTENT_DIR
        s.contentRoot = PARCEL_CONTENT_DIR;
#else
        s.contentRoot = "content";
#endif
        s.folders = DefaultFolders(s.contentRoot);
        return s;
    }();
    return state;
}

// Content names art by relative paths; anything that could climb out of the art folders
// (absolute paths, "..", backslashes, drive letters) is treated as missing.
bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == ".." || part == "." || part.empty())
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t LittleEndian32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t LittleEndian16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Width and height from the IHDR chunk, which a PNG always starts with.
bool PngSize(const fs::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size()))
        return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(h.data(), signature, 8) != 0 || std::memcmp(h.data() + 12, "IHDR", 4) != 0)
        return false;
    uint32_t w = BigEndian32(h.data() + 16), hh = BigEndian32(h.data() + 20);
    if (w == 0 || hh == 0 || w > 1u << 16 || hh > 1u << 16)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(hh);
    return true;
}

// A number attribute of the root <svg> element ("512", "512px"); 0 when absent.
float SvgNumber(const std::string& tag, const char* name) {
    std::string key = std::string(" ") + name + "=";
    size_t at = tag.find(key);
    if (at == std::string::npos)
        return 0.0f;
    at += key.size();
    if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\''))
        return 0.0f;
    return std::strtof(tag.c_str() + at + 1, nullptr);
}

// The size an SVG would rasterise to: its width and height, else its viewBox.
bool SvgSize(const fs::path& file, int& width, int& height) {
    std::ifstream in(file);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    size_t open = head.find("<svg");
    if (open == std::string::npos)
        return false;
    size_t close = head.find('>', open);
    std::string tag = head.substr(open, close == std::string::npos ? std::string::npos : close - open);
    for (char& c : tag)
        if (c == '\n' || c == '\t' || c == '\r')
            c = ' ';
    float w = SvgNumber(tag, "width"), h = SvgNumber(tag, "height");
    if (!(w > 0.0f) || !(h > 0.0f)) {
        size_t vb = tag.find(" viewBox=");
        if (vb != std::string::npos && vb + 10 < tag.size()) {
            float x, y;
            if (std::sscanf(tag.c_str() + vb + 10, "%f %f %f %f", &x, &y, &w, &h) != 4)
                w = h = 0.0f;
        }
    }
    if (!(w > 0.0f) || !(h > 0.0f) || w > 65536.0f || h > 65536.0f)
        return false;
    width = static_cast<int>(w + 0.5f);
    height = static_cast<int>(h + 0.5f);
    return width > 0 && height > 0;
}

// Frames, channels and rate from a RIFF/WAVE header; false when it is not a PCM WAV we can read.
bool WavInfo(const fs::path& file, int64_t& frames, int& channels, int& frequency) {
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    int bits = 0;
    channels = 0;
    frequency = 0;
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8))
            return false;
        uint32_t size = LittleEndian32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return false;
            channels = LittleEndian16(fmt + 2);
            frequency = static_cast<int>(LittleEndian32(fmt + 4));
            bits = LittleEndian16(fmt + 14);
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            int bytesPerFrame = channels * ((bits + 7) / 8);
            if (bytesPerFrame <= 0 || frequency <= 0)
                return false;
            frames = static_cast<int64_t>(size) / bytesPerFrame;
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return false;
}

uint64_t LittleEndian64(const unsigned char* p) {
    return uint64_t{LittleEndian32(p)} | (uint64_t{LittleEndian32(p + 4)} << 32);
}

// An Ogg Vorbis file's length without decoding it: the rate and channels are in the first
// page's identification header, the frame count is the granule position of the last page.
bool OggInfo(const fs::path& file, int64_t& frames, int& channels, int& frequency) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[58];
    // A page header of 27 bytes, a one-entry segment table, then the 30-byte id header.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "OggS", 4) != 0 ||
        head[26] != 1 || head[27] != 30 || head[28] != 1 || std::memcmp(head + 29, "vorbis", 6) != 0)
        return false;
    channels = head[39];
    frequency = static_cast<int>(LittleEndian32(head + 40));
    if (channels < 1 || frequency <= 0)
        return false;
    // A page is at most 65,307 bytes, so the last one starts within that much of the end.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::string bytes(static_cast<size_t>(tail), '\0');
    in.seekg(size - tail);
    if (!in.read(bytes.data(), tail))
        return false;
    for (size_t at = bytes.rfind("OggS"); at != std::string::npos;
         at = at ? bytes.rfind("OggS", at - 1) : std::string::npos) {
        if (at + 27 > bytes.size())
            continue;
        const uint64_t granule =
            LittleEndian64(reinterpret_cast<const unsigned char*>(bytes.data()) + at + 6);
        if (granule == ~uint64_t{0} || granule > (uint64_t{1} << 40))  // a page where no packet ends
            continue;
        frames = static_cast<int64_t>(granule);
        return true;
    }
    return false;
}

std::string FolderList() {
    std::string out;
    for (const auto& f : S().folders)
        out += (out.empty() ? "" : ", ") + f.string();
    return out;
}

}  // namespace

const std::vector<fs::path>& Resources::searchFolders() {
    return S().folders;
}

void Resources::SetSearchFolders(std::vector<fs::path> folders) {
    S().folders = std::move(folders);
    ClearCache();
}

fs::path Resources::contentRoot() {
    return S().contentRoot;
}

void Resources::SetContentRoot(const fs::path& root) {
    S().contentRoot = root;
    SetSearchFolders(DefaultFolders(root));
}

void Resources::ClearCache() {
    S().sprites.clear();
    S().clips.clear();
}

fs::path Resources::Find(std::string_view path, std::initializer_list<std::string_view> extensions) {
    if (!SafeRelative(path))
        return {};
    std::error_code ec;
    for (const auto& folder : S().folders)
        for (std::string_view ext : extensions) {
            fs::path candidate = folder / (std::string(path) + std::string(ext));
            if (fs::is_regular_file(candidate, ec))
                return candidate;
        }
    return {};
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
    State& s = S();
    if (auto it = s.sprites.find(path); it != s.sprites.end())
        return it->second;

    std::shared_ptr<Sprite> sprite;
    fs::path file = Find(path, {".png", ".svg"});
    int w = 0, h = 0;
    if (!file.empty()) {
        bool sized = file.extension() == ".png" ? PngSize(file, w, h) : SvgSize(file, w, h);
        if (sized) {
            std::string name(
                path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
            sprite = Sprite::Create(std::move(name), file.string(), w, h);
        } else {
            Log::Warning("Resources: cannot read the size of " + file.string() + " (not a PNG or SVG?)");
        }
    } else {
        Log::Warning("Resources: no sprite \"" + std::string(path) + "\" in " + FolderList());
    }
    // Missing art is remembered too: the warning comes once and the disk is not searched again.
    s.sprites.emplace(std::string(path), sprite);
    return sprite;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path) {
    State& s = S();
    if (auto it = s.clips.find(path); it != s.clips.end())
        return it->second;

    std::shared_ptr<AudioClip> clip;
    fs::path file = Find(path, {".wav", ".ogg"});
    std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    if (file.empty()) {
        Log::Warning("Resources: no sound \"" + std::string(path) + "\" in " + FolderList());
    } else {
        const bool wav = file.extension() == ".wav";
        int64_t frames = 0;
        int channels = 0, frequency = 0;
        if (wav ? WavInfo(file, frames, channels, frequency) : OggInfo(file, frames, channels, frequency)) {
            clip = AudioClip::Create(std::move(name), frames, channels, frequency);
        } else {
            Log::Warning("Resources: " + file.string() +
                         (wav ? " is not a PCM WAV file" : " is not an Ogg Vorbis file") +
                         "; its length is unknown");
            clip = AudioClip::Create(std::move(name), 0, 2, 44100);
        }
        clip->path = file.string();
    }
    s.clips.emplace(std::string(path), clip);
    return clip;
}

}  // namespace Engine
