#include "engine/Resources/Resources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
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

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The game's SVGs are a few kilobytes (the city background, the largest, is 78 KB); one far
// bigger is not art of ours, and the rasteriser would have to read all of it.
constexpr std::uintmax_t kMaxSvgBytes = 4u * 1024u * 1024u;

std::string TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The attributes of the root <svg> element, read the way the rasteriser reads them: a name,
// then anything up to a quote, the value up to the same quote; a name given twice counts last.
std::map<std::string, std::string> SvgAttributes(std::string_view tag) {
    std::map<std::string, std::string> attributes;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t at = 4;  // past "<svg"
    while (at < tag.size()) {
        while (at < tag.size() && blank(tag[at]))
            ++at;
        const size_t name = at;
        while (at < tag.size() && !blank(tag[at]) && tag[at] != '=')
            ++at;
        const std::string key(tag.substr(name, at - name));
        while (at < tag.size() && tag[at] != '"' && tag[at] != '\'')
            ++at;
        if (at >= tag.size())
            break;
        const size_t close = tag.find(tag[at], at + 1);
        if (close == std::string_view::npos)
            break;
        attributes[key] = std::string(tag.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return attributes;
}

// A length in pixels, as the rasteriser reads it (96 dots an inch): 0 for a percentage (then
// the viewBox decides, as it does for the rasteriser); none when it cannot be read or is in a
// unit sized by fonts.
std::optional<double> SvgLength(const std::string& value) {
    char* rest = nullptr;
    const double number = std::strtod(value.c_str(), &rest);
    if (rest == value.c_str() || !std::isfinite(number))
        return std::nullopt;
    const std::string unit = TrimBlanks(rest);
    if (unit == "%")
        return 0.0;
    static const struct {
        const char* unit;
        double pixels;
    } kUnits[] = {{"", 1.0},           {"px", 1.0},         {"pt", 96.0 / 72.0}, {"pc", 96.0 / 6.0},
                  {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54}, {"in", 96.0}};
    for (const auto& u : kUnits)
        if (unit == u.unit)
            return number * u.pixels;
    return std::nullopt;
}

// Checks a size against the limits; `width` and `height` become the pixels drawn.
void LimitImage(Resources::ImageHeader& out, double width, double height) {
    char size[64];
    std::snprintf(size, sizeof size, "%.0fx%.0f px", std::ceil(width), std::ceil(height));
    if (width > Resources::kMaxImageSide || height > Resources::kMaxImageSide ||
        std::ceil(width) * std::ceil(height) > static_cast<double>(Resources::kMaxImagePixels)) {
        out.problem = std::string(size) + ", larger than any image the game draws (at most " +
                      std::to_string(Resources::kMaxImageSide) + " px a side and " +
                      std::to_string(Resources::kMaxImagePixels) + " px in all)";
        return;
    }
    out.width = static_cast<int>(width + 0.5);
    out.height = static_cast<int>(height + 0.5);
    if (out.width <= 0 || out.height <= 0)
        out.problem = std::string(size) + ", too small to draw";
}

// The size an SVG rasterises to: each side its width or height attribute, else its viewBox's.
void ReadSvgHeader(const std::string& text, Resources::ImageHeader& out) {
    const size_t open = text.find("<svg");
    // The rasteriser takes the size of every <svg> element in turn, the last one winning; a
    // nested one would escape the check of the first.
    if (text.find("<svg", open + 4) != std::string::npos) {
        out.problem = "more than one <svg> element; the game's art has one";
        return;
    }
    const size_t close = text.find('>', open);
    const auto attributes = SvgAttributes(
        std::string_view(text).substr(open, close == std::string::npos ? std::string::npos : close - open));
    auto length = [&](const char* name) -> std::optional<double> {
        auto it = attributes.find(name);
        return it == attributes.end() ? 0.0 : SvgLength(TrimBlanks(it->second));
    };
    const std::optional<double> w = length("width"), h = length("height");
    if (!w || !h) {
        out.problem = "its width or height is not a length in pixels, points, picas, mm, cm or inches";
        return;
    }
    double width = *w, height = *h;
    if (auto box = attributes.find("viewBox");
        box != attributes.end() && (!(width > 0.0) || !(height > 0.0))) {
        std::string numbers = box->second;
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        double x = 0, y = 0, bw = 0, bh = 0;
        if (std::sscanf(numbers.c_str(), "%lf %lf %lf %lf", &x, &y, &bw, &bh) == 4) {
            if (!(width > 0.0))
                width = bw;
            if (!(height > 0.0))
                height = bh;
        }
    }
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height)) {
        out.problem = "its size cannot be read (no width and height above 0, nor a viewBox)";
        return;
    }
    LimitImage(out, width, height);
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

Resources::ImageHeader Resources::ReadImageHeader(const fs::path& file) {
    ImageHeader out;
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        out.problem = "cannot be read";
        return out;
    }
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (in.gcount() >= 8 && std::memcmp(head.data(), kPngSignature, 8) == 0) {
        // Width and height are in the IHDR chunk, which a PNG always starts with.
        out.type = ImageType::Png;
        if (in.gcount() < 24 || std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
            out.problem = "a PNG without its IHDR header";
            return out;
        }
        LimitImage(out, BigEndian32(head.data() + 16), BigEndian32(head.data() + 20));
        return out;
    }
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxSvgBytes) {
        out.problem =
            ec ? "cannot be read (" + ec.message() + ")" : "not a PNG, and too large for an SVG of ours";
        return out;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.clear();
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.find("<svg") == std::string::npos) {
        out.problem = "not a PNG or SVG image";
        return out;
    }
    out.type = ImageType::Svg;
    ReadSvgHeader(text, out);
    return out;
}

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
    if (!file.empty()) {
        const ImageHeader image = ReadImageHeader(file);
        if (image.problem.empty()) {
            std::string name(
                path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
            sprite = Sprite::Create(std::move(name), file.string(), image.width, image.height);
        } else {
            Log::Warning(file.string() + ": " + image.problem + "; the sprite is drawn as missing");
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
