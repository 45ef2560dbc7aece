/*
 * Reads typed values out of parsed JSON for content loaders and turns text or files into JSON
 * documents. Each field reader follows one path: Find looks up the key, a type and range check
 * follows, and the output is written only after both pass. Problems go into the caller's
 * ConfigProblems instead of being thrown, so one pass over a file can gather many. LoadDocument
 * reads the file and passes its text to ParseDocument, so files and in-memory text meet the same
 * checks.
 */
#include "game/Configs/Task/ConfigJson.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/Resources/JsonDepth.h"
#include "engine/Resources/Resources.h"

namespace Olvan::Map::Configs {

namespace {
using Json = nlohmann::json;

// Null has two causes: a parent that is not an object, which records nothing here, and an absent
// key, which records a problem only when required. A key holding JSON null counts as present and
// then fails the caller's type check. The pointer refers into `obj`, so it is good only while that
// document lives.
const Json* Find(const Json& obj, std::string_view key, const std::string& field, ConfigProblems& problems,
                 bool required) {
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required)
            problems.Error(field, "missing");
        return nullptr;
    }
    return &*it;
}

bool FiniteFloat(const Json& v, float& out) {
    if (!v.is_number())
        return false;
    const double d = v.get<double>();
    // The range is tested on the double because casting a value beyond the float range is
    // undefined. 1e39 is a finite double but is refused here, as a float ends near 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}
}  // namespace

bool ConfigJson::ReadBool(const Json& obj, std::string_view key, const std::string& field, bool& out,
                          ConfigProblems& problems, bool required) {
    const Json* v = Find(obj, key, field, problems, required);
    if (!v)
        return !required;
    if (!v->is_boolean()) {
        problems.Error(field, "must be true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool ConfigJson::ReadString(const Json& obj, std::string_view key, const std::string& field, std::string& out,
                            ConfigProblems& problems, bool required) {
    const Json* v = Find(obj, key, field, problems, required);
    if (!v)
        return !required;
    if (!v->is_string()) {
        problems.Error(field, "must be a string");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool ConfigJson::ReadFloat(const Json& obj, std::string_view key, const std::string& field, float& out,
                           ConfigProblems& problems, bool required) {
    const Json* v = Find(obj, key, field, problems, required);
    if (!v)
        return !required;
    float f = 0.0f;
    if (!FiniteFloat(*v, f)) {
        problems.Error(field, "must be a finite number");
        return false;
    }
    out = f;
    return true;
}

bool ConfigJson::ReadInt(const Json& obj, std::string_view key, const std::string& field, int32_t& out,
                         ConfigProblems& problems, bool required) {
    const Json* v = Find(obj, key, field, problems, required);
    if (!v)
        return !required;
    // Unsigned values are compared as unsigned first: read as int64_t, 18446744073709551615 would
    // turn into -1 and pass. 3000000000 is refused for exceeding 2147483647, and 2.0 is refused
    // because JSON stores it as a float.
    const bool fits = v->is_number_unsigned()
                          ? v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                          : v->is_number_integer() &&
                                v->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                v->get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) {
        problems.Error(field, "must be a whole number within the 32-bit range");
        return false;
    }
    out = static_cast<int32_t>(v->get<int64_t>());
    return true;
}

bool ConfigJson::ReadVector2(const Json& obj, std::string_view key, const std::string& field,
                             Engine::Vector2& out, ConfigProblems& problems, bool required) {
    const Json* v = Find(obj, key, field, problems, required);
    if (!v)
        return !required;
    // Both parts go into locals first, so [1, "a"] leaves `out` whole instead of half written. The
    // size test must come before the indexing.
    float x = 0.0f, y = 0.0f;
    if (!v->is_array() || v->size() != 2 || !FiniteFloat((*v)[0], x) || !FiniteFloat((*v)[1], y)) {
        problems.Error(field, "must be [x, y] with two finite numbers");
        return false;
    }
    out = {x, y};
    return true;
}

std::optional<Json> ConfigJson::ParseDocument(std::string_view text, ConfigProblems& problems) {
    // Depth is checked on the raw text, before the parser builds nested values from it.
    if (!Engine::JsonNestingWithin(text)) {
        problems.Error("(document)",
                       "nested deeper than " + std::to_string(Engine::kMaxJsonNesting) + " levels");
        return std::nullopt;
    }
    // The last argument turns exceptions off; bad text comes back as a discarded value, tested
    // next.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        problems.Error("(document)", "not valid JSON");
        return std::nullopt;
    }
    return doc;
}

std::optional<Json> ConfigJson::LoadDocument(std::string_view relativePath, ConfigProblems& problems) {
    const std::filesystem::path full = Engine::Resources::contentRoot() / std::filesystem::path(relativePath);
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        problems.Error("(file)", "cannot open " + full.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseDocument(text.str(), problems);
}

}  // namespace Olvan::Map::Configs
