/*
 * Reads typed settings from one template's JSON, each with a fallback chosen by the caller.
 * Numbers, flags, texts and vectors go through Read, which wraps the JSON in a ContentReader and
 * logs the problems it gathers under _source. Color and Object look the field up with Find and
 * complain through Report. Object returns a further TemplateValues with a longer _prefix, so a
 * message about a nested field names its whole path.
 */
#include "game/DI/TemplateValues.h"

#include <cstdlib>
#include <string_view>

#include "engine/Resources/ContentReader.h"
#include "engine/Resources/Resources.h"

namespace DI {

namespace {
using Engine::ContentReader;
using Engine::ContentRule;

// A float bound as the problem line shows it ("0.1"), so that a designer who writes the bound
// the line names is not refused because 0.1f lies a hair above 0.1.
double ShownBound(float bound) {
    return std::strtod(ContentReader::FormatNumber(bound).c_str(), nullptr);
}
}  // namespace

// The getters below ignore the result and return their own out variable, which they set to the
// fallback before the call.
template <class Fn>
bool TemplateValues::Read(Fn read) const {
    // A template's values are read while its object is built, so each problem is logged at once.
    Engine::ContentProblems problems(_source);
    // Object ends a prefix with a dot so that Report can append the field name directly; the
    // reader gets the path without it. "shadow." becomes "shadow", and an empty prefix stays
    // empty.
    const std::string_view path = !_prefix.empty() && _prefix.back() == '.'
                                      ? std::string_view(_prefix).substr(0, _prefix.size() - 1)
                                      : _prefix;
    const bool ok = read(ContentReader(_values, problems, std::string(path)));
    problems.Log();
    return ok;
}

// Null means the field is absent or the values are not an object. A field written as JSON null is
// found, so Color reports it instead of quietly falling back.
const nlohmann::json* TemplateValues::Find(const std::string& field) const {
    if (!_values.is_object())
        return nullptr;
    auto it = _values.find(field);
    return it == _values.end() ? nullptr : &*it;
}

void TemplateValues::Report(const std::string& field, const std::string& problem) const {
    Engine::ContentProblems problems(_source);
    problems.Error(_prefix + field, problem);
    problems.Log();
}

float TemplateValues::Float(const std::string& field, float fallback) const {
    float out = fallback;
    Read([&](const ContentReader& r) {
        return r.Float(field, out, ContentRule().Problem("expected a number"));
    });
    return out;
}

float TemplateValues::Float(const std::string& field, float fallback, float min, float max) const {
    float out = fallback;
    const std::string problem = "expected a number from " + ContentReader::FormatNumber(min) + " to " +
                                ContentReader::FormatNumber(max);
    Read([&](const ContentReader& r) {
        return r.Float(field, out, ContentRule().Range(ShownBound(min), ShownBound(max)).Problem(problem));
    });
    return out;
}

int TemplateValues::Int(const std::string& field, int fallback, int min, int max) const {
    int32_t out = fallback;
    const std::string problem =
        "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    Read([&](const ContentReader& r) {
        return r.Int(field, out, ContentRule().Range(min, max).Problem(problem));
    });
    return out;
}

bool TemplateValues::Bool(const std::string& field, bool fallback) const {
    bool out = fallback;
    Read([&](const ContentReader& r) {
        return r.Bool(field, out, ContentRule().Problem("expected true or false"));
    });
    return out;
}

std::string TemplateValues::String(const std::string& field, const std::string& fallback) const {
    std::string out = fallback;
    Read([&](const ContentReader& r) {
        return r.String(field, out, ContentRule().Problem("expected a text"));
    });
    return out;
}

std::shared_ptr<Engine::Sprite> TemplateValues::Sprite(const std::string& field,
                                                       const std::string& fallback) const {
    // An empty path, whether from the field or the fallback, means no sprite, and nothing is
    // loaded.
    const std::string path = String(field, fallback);
    return path.empty() ? nullptr : Engine::Resources::LoadSprite(path);
}

Engine::Color TemplateValues::Color(const std::string& field, Engine::Color fallback) const {
    const nlohmann::json* v = Find(field);
    if (!v)
        return fallback;
    auto c = v->is_string() ? Engine::Color::TryParseHex(v->get<std::string>()) : std::nullopt;
    if (!c) {
        Report(field, "expected a colour such as \"#F5C542\"");
        return fallback;
    }
    return *c;
}

Engine::Vector2 TemplateValues::Vec2(const std::string& field, Engine::Vector2 fallback) const {
    Engine::Vector2 out = fallback;
    Read([&](const ContentReader& r) {
        return r.Vector2(field, out, ContentRule().Problem("expected [x, y]"));
    });
    return out;
}

// An absent field quietly gives an empty object; a field of another type gives the same but is
// reported. Callers can therefore read nested fields without a check. Prefixes add up: field "b"
// read under "a." gets the prefix "a.b.".
TemplateValues TemplateValues::Object(const std::string& field) const {
    const nlohmann::json* v = Find(field);
    if (v && !v->is_object())
        Report(field, "expected an object");
    return TemplateValues(v && v->is_object() ? *v : nlohmann::json::object(), _source,
                          _prefix + field + ".");
}

}  // namespace DI
