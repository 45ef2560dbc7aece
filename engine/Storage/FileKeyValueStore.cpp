#include "engine/Storage/FileKeyValueStore.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/JsonDepth.h"

namespace Engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFormat = "parcel-city-store";
constexpr int kVersion = 1;
// Far more than a handful of settings will ever need; a bigger file is not ours.
constexpr std::uintmax_t kMaxFileSize = 4u * 1024u * 1024u;

std::string ErrnoText(int err) {
    return std::strerror(err);
}

json EncodeFloat(float f) {
    // JSON has no NaN or infinities; they are kept as words so a save never writes a file
    // that the next start cannot read.
    if (std::isnan(f))
        return "nan";
    if (std::isinf(f))
        return f > 0 ? "inf" : "-inf";
    return f;
}

bool DecodeFloat(const json& v, float& out) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "nan")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-inf")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    if (!v.is_number())
        return false;
    double d = v.get<double>();
    // Converting an out-of-range double to float is undefined; such a number was never written by us.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
        return false;
    out = static_cast<float>(d);
    return true;
}

bool DecodeInt(const json& v, int32_t& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(i);
        return true;
    }
    return false;
}

// Fills `out` from the file's text; answers the reason when it is not a store file of ours.
std::string Decode(const std::string& text,
                   std::map<std::string, MemoryKeyValueStore::Value, std::less<>>& out) {
    if (!JsonNestingWithin(text))
        return "nested too deep";
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded())
        return "not valid JSON";
    if (!doc.is_object())
        return "not a JSON object";
    auto format = doc.find("format");
    if (format == doc.end() || *format != kFormat)
        return "unknown format";
    auto version = doc.find("version");
    if (version == doc.end() || *version != kVersion)
        return "unsupported version";
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object())
        return "no values";
    for (auto it = values->begin(); it != values->end(); ++it) {
        const std::string& key = it.key();
        const json& entry = it.value();
        if (!entry.is_object())
            return "an entry is not an object";
        auto type = entry.find("type");
        auto value = entry.find("value");
        if (type == entry.end() || value == entry.end() || !type->is_string())
            return "an entry lacks a type or a value";
        const auto& t = type->get_ref<const std::string&>();
        if (t == "int") {
            int32_t i = 0;
            if (!DecodeInt(*value, i))
                return "an entry is not a 32-bit integer";
            out.insert_or_assign(key, i);
        } else if (t == "float") {
            float f = 0.0f;
            if (!DecodeFloat(*value, f))
                return "an entry is not a float";
            out.insert_or_assign(key, f);
        } else if (t == "string") {
            if (!value->is_string())
                return "an entry is not a string";
            out.insert_or_assign(key, value->get<std::string>());
        } else {
            return "an entry has an unknown type";
        }
    }
    return {};
}

std::string Encode(const std::map<std::string, MemoryKeyValueStore::Value, std::less<>>& values) {
    json entries = json::object();
    for (const auto& [key, value] : values) {
        json entry;
        if (const auto* i = std::get_if<int32_t>(&value)) {
            entry = {{"type", "int"}, {"value", *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            entry = {{"type", "float"}, {"value", EncodeFloat(*f)}};
        } else {
            entry = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        }
        entries[key] = std::move(entry);
    }
    json doc = {{"format", kFormat}, {"version", kVersion}, {"values", std::move(entries)}};
    // Replace, not throw, on text that is not UTF-8: a save must never fail on a value.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// The numbered copies set aside in `folder`, oldest first. A plain "<file>.corrupt" from an
// older build is not one of them and stays where it is.
std::vector<std::pair<unsigned long, fs::path>> SetAsideCopies(const fs::path& folder, std::error_code& ec) {
    const std::string prefix = std::string(FileKeyValueStore::kFileName) + FileKeyValueStore::kSetAsideMarker;
    std::vector<std::pair<unsigned long, fs::path>> copies;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        if (leaf.size() <= prefix.size() || leaf.compare(0, prefix.size(), prefix) != 0)
            continue;
        unsigned long n = 0;
        const char* last = leaf.data() + leaf.size();
        auto parsed = std::from_chars(leaf.data() + prefix.size(), last, n);
        if (parsed.ec == std::errc() && parsed.ptr == last)
            copies.emplace_back(n, it->path());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

}  // namespace

FileKeyValueStore::FileOps FileKeyValueStore::SystemFileOps() {
    FileOps ops;
    static_cast<AtomicFile::Ops&>(ops) = AtomicFile::SystemOps();
    ops.open = [](const char* path, int flags) { return ::open(path, flags); };
    ops.read = [](int fd, void* data, size_t size) { return ::read(fd, data, size); };
    return ops;
}

FileKeyValueStore::FileKeyValueStore(fs::path folder, FileOps ops)
    : _folder(std::move(folder)), _ops(std::move(ops)) {
    FileOps system = SystemFileOps();
    if (!_ops.write)
        _ops.write = system.write;
    if (!_ops.fsync)
        _ops.fsync = system.fsync;
    if (!_ops.rename)
        _ops.rename = system.rename;
    if (!_ops.open)
        _ops.open = system.open;
    if (!_ops.read)
        _ops.read = system.read;
    Load();
}

fs::path FileKeyValueStore::DefaultFolder() {
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "parcel-city";
    fs::path home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty())
        return fs::path("parcel-city-data");
    return home / ".local" / "share" / "parcel-city";
}

void FileKeyValueStore::Load() {
    std::error_code ec;
    if (!fs::is_directory(_folder, ec))
        return;  // nothing saved yet

    // Temp files left by a save that was cut short hold nothing the real file lacks.
    const std::string tempPrefix = std::string(kFileName) + AtomicFile::kTempMarker;
    for (fs::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        if (leaf.rfind(tempPrefix, 0) == 0) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }

    const fs::path path = filePath();
    auto status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found)
        return;
    if (ec) {
        SetAsideUnread("cannot look at it: " + ec.message());
        return;
    }
    if (status.type() != fs::file_type::regular) {
        SetAsideUnread("not a regular file");
        return;
    }
    std::string text;
    if (std::string problem = ReadWhole(path, text); !problem.empty()) {
        SetAsideUnread(problem);
        return;
    }
    if (text.size() > kMaxFileSize) {
        SetAsideUnread("too large");
        return;
    }
    std::map<std::string, Value, std::less<>> loaded;
    std::string problem = text.empty() ? std::string("empty") : Decode(text, loaded);
    if (!problem.empty()) {
        SetAsideUnread(problem);
        return;
    }
    mutableValues() = std::move(loaded);
}

std::string FileKeyValueStore::ReadWhole(const fs::path& path, std::string& text) const {
    int fd = _ops.open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "cannot open it: " + ErrnoText(errno);
    // One byte past the limit is enough to know the file is not ours.
    char buffer[64 * 1024];
    while (text.size() <= kMaxFileSize) {
        ssize_t n = _ops.read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return "read failed: " + ErrnoText(err);
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return {};
}

void FileKeyValueStore::SetAsideUnread(const std::string& reason) {
    // Whatever could not be read (a file we may not open, a disk error, bytes that are not
    // ours) is moved aside rather than left for the next save to replace: a rename needs no
    // read access, so the bytes survive whole for whoever can mend them, and the player starts
    // afresh with saving working (refusing to save instead would ask for consent at every
    // start). Only when even the rename fails does the store refuse to save over it.
    _unreadFile = reason;
    const fs::path path = filePath();
    std::string line = "Storage: " + path.string() + " is unreadable (" + reason + "); starting empty";
    SetAsideResult result = SetAside();
    if (!result.error.empty())
        line += ", and it could not be set aside (" + result.error +
                "), so nothing is saved over it until it can be";
    else if (result.moved)
        line += ", the old file is kept as " + result.aside.string();
    Log::Warning(line);
}

FileKeyValueStore::SetAsideResult FileKeyValueStore::SetAside() {
    SetAsideResult result;
    std::error_code ec;
    auto copies = SetAsideCopies(_folder, ec);
    if (ec) {
        result.error = "cannot list the folder: " + ec.message();
        return result;
    }
    // The next number above every copy there, never a gap left by a removed one: the numbers
    // keep the copies' age order.
    const unsigned long next = copies.empty() ? 1 : copies.back().first + 1;
    if (next == 0) {
        result.error = "no number left for the copy";
        return result;
    }
    const fs::path path = filePath();
    result.aside = _folder / (std::string(kFileName) + kSetAsideMarker + std::to_string(next));
    if (_ops.rename(path.c_str(), result.aside.c_str()) != 0) {
        if (errno != ENOENT) {
            result.error = ErrnoText(errno);
            return result;
        }
        _unreadFile.clear();  // gone already: nothing left to write over
        return result;
    }
    result.moved = true;
    _unreadFile.clear();
    copies.emplace_back(next, result.aside);
    for (size_t i = 0; i + kSetAsideKept < copies.size(); ++i) {
        std::error_code removeError;
        fs::remove(copies[i].second, removeError);
    }
    return result;
}

bool FileKeyValueStore::Save() {
    MemoryKeyValueStore::Save();  // keeps the save count
    const fs::path path = filePath();
    auto fail = [&](const std::string& what) {
        // A folder that cannot be written stays so for the whole run: say it once, not on
        // every save, and again only after saving has worked in between.
        if (!_failureReported)
            Log::Error("Storage: could not save " + path.string() + ": " + what);
        _failureReported = true;
        return false;
    };

    std::error_code ec;
    fs::create_directories(_folder, ec);
    if (ec)
        return fail("cannot make the folder (" + ec.message() + ")");

    // The rename below would replace a file nobody has read; it must be out of the way first.
    if (!_unreadFile.empty()) {
        const std::string reason = _unreadFile;
        SetAsideResult aside = SetAside();
        if (!aside.error.empty())
            return fail("the unreadable file there (" + reason + ") could not be set aside (" + aside.error +
                        "), and it is not written over");
        if (aside.moved)
            Log::Info("Storage: the unreadable " + path.string() + " is kept as " + aside.aside.string());
    }

    if (std::string problem = AtomicFile::Write(path, Encode(values()), 0600, _ops); !problem.empty())
        return fail(problem);
    if (_failureReported)
        Log::Info("Storage: " + path.string() + " saved again");
    _failureReported = false;
    Application::NotifyDataSaved();
    return true;
}

}  // namespace Engine
