#include "engine/Storage/FileKeyValueStore.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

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

}  // namespace

FileKeyValueStore::FileKeyValueStore(fs::path folder, FileOps ops)
    : _folder(std::move(folder)), _ops(std::move(ops)) {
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
    if (ec || status.type() == fs::file_type::not_found)
        return;
    if (status.type() != fs::file_type::regular) {
        SetAside("not a regular file");
        return;
    }
    auto size = fs::file_size(path, ec);
    if (ec) {
        Log::Warning("Storage: " + path.string() + " could not be read (" + ec.message() +
                     "); starting empty");
        return;
    }
    if (size > kMaxFileSize) {
        SetAside("too large");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        Log::Warning("Storage: " + path.string() + " could not be read; starting empty");
        return;
    }
    std::map<std::string, Value, std::less<>> loaded;
    std::string problem = size == 0 ? std::string("empty") : Decode(text.str(), loaded);
    if (!problem.empty()) {
        SetAside(problem);
        return;
    }
    mutableValues() = std::move(loaded);
}

void FileKeyValueStore::SetAside(const std::string& reason) {
    const fs::path path = filePath();
    fs::path aside = path;
    aside += ".corrupt";
    std::error_code ec;
    fs::rename(path, aside, ec);
    std::string line = "Storage: " + path.string() + " is unreadable (" + reason + "); starting empty";
    if (ec)
        line += ", and it could not be kept aside: " + ec.message();
    else
        line += ", the old file is kept as " + aside.string();
    Log::Warning(line);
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

    if (std::string problem = AtomicFile::Write(path, Encode(values()), 0600, _ops); !problem.empty())
        return fail(problem);
    if (_failureReported)
        Log::Info("Storage: " + path.string() + " saved again");
    _failureReported = false;
    Application::NotifyDataSaved();
    return true;
}

}  // namespace Engine
