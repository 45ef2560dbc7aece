/*
 * Reads typed values out of a JSON object, giving the caller's default and logging a problem when
 * a field is present in an unusable form. The number, bool, text and vector getters seed `out`
 * with the fallback and go through Read, which lends them a ContentReader on the values; Color and
 * Object look the field up with Find and check its kind themselves. Both routes report through
 * Report, which prefixes the field with its path inside nested objects.
 */
#include "game/Scenes/TemplateValues.h"

#include "engine/Resources/ContentReader.h"
#include "engine/Resources/Resources.h"

namespace Scenes {

namespace {
using Engine::ContentReader;
}  // namespace

template <class Fn, class Wording>
bool TemplateValues::Read(const std::string& field, Fn read, Wording wording) const {
    // The reader checks the value; a template words its problem its own way ("expected ...")
    // and logs it at once, since its values are read while its object is built.
    Engine::ContentProblems unworded({});
    // The reader's own message lands in `unworded`, which is not logged here, so the log shows
    // only the template's wording. `wording` runs after a failed read only, so its text is not
    // built for good values.
    if (read(ContentReader(_values, unworded)))
        return true;
    Report(field, wording());
    return false;
}

// Gives null both for a missing field and for values that are not an object. The pointer leads
// into `_values`, so it must not outlive this object.
const nlohmann::json* TemplateValues::Find(const std::string& field) const {
    if (!_values.is_object())
        return nullptr;
    auto it = _values.find(field);
    return it == _values.end() ? nullptr : &*it;
}

// With the prefix "animator.", a problem in "speed" is logged under "animator.speed".
void TemplateValues::Report(const std::string& field, const std::string& problem) const {
    Engine::ContentProblems problems(_source);
    problems.Error(_prefix + field, problem);
    problems.Log();
}

float TemplateValues::Float(const std::string& field, float fallback) const {
    float out = fallback;
    Read(
        field, [&](const ContentReader& r) { return r.Float(field, out); },
        [] { return "expected a number"; });
    // The result of Read is ignored, so the default survives a failed read only as long as the
    // reader leaves `out` untouched; the other getters that return `out` directly rely on the
    // same.
    return out;
}

float TemplateValues::Float(const std::string& field, float fallback, float min, float max) const {
    float out = fallback;
    // Checked as the float it becomes against the float bounds: 0.1 is "from 0.1" though the
    // bound 0.1f lies a hair above the number 0.1.
    const bool ok = Read(
        field, [&](const ContentReader& r) { return r.Float(field, out) && out >= min && out <= max; },
        [&] {
            return "expected a number from " + ContentReader::FormatNumber(min) + " to " +
                   ContentReader::FormatNumber(max);
        });
    // A number outside the bounds has already been written to `out` when the check fails: with
    // bounds 0 to 1, a field of 3 leaves 3 there, so the fallback must be chosen explicitly.
    return ok ? out : fallback;
}

int TemplateValues::Int(const std::string& field, int fallback, int min, int max) const {
    int32_t out = fallback;
    Read(
        field,
        [&](const ContentReader& r) { return r.Int(field, out, Engine::ContentRule().Range(min, max)); },
        [&] { return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max); });
    return out;
}

bool TemplateValues::Bool(const std::string& field, bool fallback) const {
    bool out = fallback;
    Read(
        field, [&](const ContentReader& r) { return r.Bool(field, out); },
        [] { return "expected true or false"; });
    return out;
}

std::string TemplateValues::String(const std::string& field, const std::string& fallback) const {
    std::string out = fallback;
    Read(
        field, [&](const ContentReader& r) { return r.String(field, out); },
        [] { return "expected a text"; });
    return out;
}

std::shared_ptr<Engine::Sprite> TemplateValues::Sprite(const std::string& field,
                                                       const std::string& fallback) const {
    const std::string path = String(field, fallback);
    // Tested after the fallback is applied, so an empty default path also means no sprite.
    return path.empty() ? nullptr : Engine::Resources::LoadSprite(path);
}

// A missing field gives the fallback silently; one that is there but is not a readable colour is
// reported first.
Engine::Color TemplateValues::Color(const std::string& field, Engine::Color fallback) const {
    const nlohmann::json* v = Find(field);
    if (!v)
        return fallback;
    // The kind is checked before `get`, which throws on a value that is not a string.
    auto c = v->is_string() ? Engine::Color::TryParseHex(v->get<std::string>()) : std::nullopt;
    if (!c) {
        Report(field, "expected a colour such as \"#F5C542\"");
        return fallback;
    }
    return *c;
}

Engine::Vector2 TemplateValues::Vec2(const std::string& field, Engine::Vector2 fallback) const {
    Engine::Vector2 out = fallback;
    Read(
        field, [&](const ContentReader& r) { return r.Vector2(field, out); },
        [] { return "expected [x, y]"; });
    return out;
}

TemplateValues TemplateValues::Object(const std::string& field) const {
    const nlohmann::json* v = Find(field);
    if (v && !v->is_object())
        Report(field, "expected an object");
    // The child holds its own copy of the nested values, so it can outlive this object. Prefixes
    // add up: Object("a").Object("b") reports its field "c" as "a.b.c".
    return TemplateValues(v && v->is_object() ? *v : nlohmann::json::object(), _source,
                          _prefix + field + ".");
}

}  // namespace Scenes
