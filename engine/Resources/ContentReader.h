#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "engine/Math/Vector2.h"
#include "engine/Resources/ContentProblems.h"

namespace Engine {

// How a loader words the three ways a file is unusable: "file: " and one of these. Loaders
// have worded them differently from the start, and designers' notes, tests and the browser page
// quote them, so each keeps its own; new loaders take the defaults.
struct ContentDocumentWording {
    std::string_view unreadable = "(file): cannot open ";          // then the full path
    std::string_view tooDeep = "(document): nested deeper than ";  // then "64 levels"
    std::string_view notJson = "(document): not valid JSON";
    bool parserDetail = false;  // ": " and the parser's own words after notJson
};
// The configs and layouts that name no field for a file that is missing or not JSON:
// "file: cannot open PATH", "file: not valid JSON".
inline constexpr ContentDocumentWording kUnnamedDocumentWording{
    "cannot open ", "(document): nested deeper than ", "not valid JSON", false};

// What a field reader accepts, built up in a chain: ContentRule().Required().Range(0, 1).
// Each reader looks only at what concerns it (a string has no range, a number no names).
struct ContentRule {
    bool required = false;
    std::string_view missing = "missing";  // the problem of a required field that is absent
    std::string_view problem;              // replaces the reader's wording of a wrong value
    std::optional<double> min;             // inclusive bounds of a number, as written
    std::optional<double> max;
    // With bounds, one line covers a wrong kind and a value out of range ("must be a number from
    // 0 to 1"); split, a wrong kind is "must be a finite number" and a value out of range "must
    // be from 0 to 1" and the unit (" seconds"), or the outOfRange text when there is one.
    bool split = false;
    std::string_view unit;
    std::string_view outOfRange;
    bool nonEmpty = false;  // a string: "" is refused too
    bool quoted = false;    // a name: the problem lists the names in quotes
    std::string_view what;  // a list: "must be a list of <what>"

    constexpr ContentRule Required() const {
        return With([](ContentRule& r) { r.required = true; });
    }
    // A required field that is absent is worded like a wrong one ("must be a list of regions").
    constexpr ContentRule MissingAsWrong() const {
        return With([](ContentRule& r) { r.missing = {}; });
    }
    constexpr ContentRule Problem(std::string_view text) const {
        return With([text](ContentRule& r) { r.problem = text; });
    }
    constexpr ContentRule Range(double lo, double hi) const {
        return With([lo, hi](ContentRule& r) {
            r.min = lo;
            r.max = hi;
        });
    }
    constexpr ContentRule Min(double lo) const {
        return With([lo](ContentRule& r) { r.min = lo; });
    }
    constexpr ContentRule Split() const {
        return With([](ContentRule& r) { r.split = true; });
    }
    constexpr ContentRule Unit(std::string_view text) const {
        return With([text](ContentRule& r) { r.unit = text; });
    }
    constexpr ContentRule OutOfRange(std::string_view text) const {
        return With([text](ContentRule& r) { r.outOfRange = text; });
    }
    constexpr ContentRule NonEmpty() const {
        return With([](ContentRule& r) { r.nonEmpty = true; });
    }
    constexpr ContentRule Quoted() const {
        return With([](ContentRule& r) { r.quoted = true; });
    }
    constexpr ContentRule Of(std::string_view text) const {
        return With([text](ContentRule& r) { r.what = text; });
    }

  private:
    template <class Change>
    constexpr ContentRule With(Change change) const {
        ContentRule copy = *this;
        change(copy);
        return copy;
    }
};

// Reads one JSON object of a content file, field by field, into typed values, and words every
// problem as "file: field: problem" in a ContentProblems list. It is the one reader behind all
// our content loaders (configs, the road network, layouts, templates), so a designer meets the
// same rules and the same wording everywhere.
//
// Usage, for a loader of a file like {"speed": 3, "kind": "FAST", "stops": [{"at": [1, 2]}]}:
//
//     using Engine::ContentRule;
//     Engine::ContentProblems problems(file);              // "Scenes/Foo.json"
//     auto doc = Engine::ContentReader::LoadDocument(file, problems);
//     if (!doc) { problems.Log(); return defaults; }       // the problem is worded already
//     const Engine::ContentReader r(*doc, problems);       // the whole file: fields at the top
//     if (!r.IsObject()) r.ErrorHere("(document)", "must be an object");
//     r.Float("speed", out.speed, ContentRule().Range(0.5, 1000));  // absent: out.speed stays
//     r.Enum("kind", out.kind, {Kind::SLOW, Kind::FAST}, KindName, ContentRule().Required());
//     if (const nlohmann::json* stops = r.List("stops", ContentRule().Of("stops")))
//         for (size_t i = 0; i < stops->size(); ++i) {
//             const Engine::ContentReader stop = r.Item("stops", *stops, i);  // "stops[0]"
//             stop.Vector2("at", point, ContentRule().Required());  // "stops[0].at: missing"
//         }
//     problems.Log();  // or hand problems.errors to the caller; r.Error("speed", "...") adds one
//
// Rules every reader keeps (and ContentReaderTest checks once each):
// - a field that is absent keeps the caller's default and answers true, unless it is required:
//   then "missing" is reported (or the rule's `missing` text) and the answer is false;
// - a field that is there but wrong is reported and leaves the value untouched (false);
// - numbers are finite and fit their type; ranges are inclusive and checked on the value as
//   written; ints are whole JSON numbers (1.0 is not one);
// - fields the reader is not asked about are left alone: designers keep notes in them.
// A rule's `problem` replaces the reader's wording of a wrong value where a file has always
// said it its own way.
class ContentReader {
  public:
    using Json = nlohmann::json;

    using Rule = ContentRule;

    // `value` is the object read (anything else reads as an object without fields) and must
    // outlive the reader; `path` is its field in the file, "" at the top, "config[2]" for an
    // entry of a list.
    ContentReader(const Json& value, ContentProblems& problems, std::string path = {})
        : _value(&value), _problems(&problems), _path(std::move(path)) {}

    const Json& json() const { return *_value; }
    const std::string& path() const { return _path; }
    ContentProblems& problems() const { return *_problems; }
    bool IsObject() const { return _value->is_object(); }
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // The field's name in the messages: "config[2].volume".
    std::string Field(std::string_view key) const { return ContentProblems::Join(_path, key); }
    // The field's value, or none when this is no object or the field is absent.
    const Json* Find(std::string_view key) const;

    void Error(std::string_view key, std::string_view problem) const {
        _problems->Error(Field(key), problem);
    }
    void Warning(std::string_view key, std::string_view problem) const {
        _problems->Warning(Field(key), problem);
    }
    // A problem of the object itself, named by its path (or by `top` when it is the whole file).
    void ErrorHere(std::string_view top, std::string_view problem) const {
        _problems->Error(_path.empty() ? top : std::string_view(_path), problem);
    }

    bool Bool(std::string_view key, bool& out, const Rule& rule = {}) const;
    bool String(std::string_view key, std::string& out, const Rule& rule = {}) const;
    bool Float(std::string_view key, float& out, const Rule& rule = {}) const;
    bool Int(std::string_view key, int32_t& out, const Rule& rule = {}) const;
    // [x, y] with two finite floats.
    bool Vector2(std::string_view key, Engine::Vector2& out, const Rule& rule = {}) const;
    // One of `values` by its name; "must be one of A, B, C" (or "must be A or B") otherwise.
    template <class E, class NameOf>
    bool Enum(std::string_view key, E& out, std::initializer_list<E> values, NameOf nameOf,
              const Rule& rule = {}) const {
        const Json* v = Find(key);
        if (!v)
            return Absent(key, rule.required, rule.missing,
                          [&] { return EnumProblem(values, nameOf, rule); });
        if (v->is_string())
            for (E e : values)
                if (nameOf(e) == v->template get_ref<const std::string&>()) {
                    out = e;
                    return true;
                }
        Error(key, EnumProblem(values, nameOf, rule));
        return false;
    }
    // The array in the field, or none (reported when it is there but no array, or required).
    const Json* List(std::string_view key, const Rule& rule = {}) const;
    // The object in the field, read on with its path; none when absent or reported as no object.
    std::optional<ContentReader> Object(std::string_view key, const Rule& rule = {}) const;
    // Entry `i` of the array `list` found at `key`: "key[i]".
    ContentReader Item(std::string_view key, const Json& list, size_t i) const {
        return ContentReader(list[i], *_problems, ContentProblems::Indexed(Field(key), i));
    }

    // "1000000", "0.1", "1e+38": a bound as a designer writes it.
    static std::string FormatNumber(double value);

    // The document of a file, or none with the problem recorded. `relativePath` is under the
    // content root; the wording of the three ways a file is unusable is the loader's.
    using DocumentWording = ContentDocumentWording;
    static std::optional<Json> LoadDocument(std::string_view relativePath, ContentProblems& problems,
                                            const DocumentWording& wording = {});
    static std::optional<Json> LoadDocumentAt(const std::filesystem::path& path, ContentProblems& problems,
                                              const DocumentWording& wording = {});
    static std::optional<Json> ParseDocument(std::string_view text, ContentProblems& problems,
                                             const DocumentWording& wording = {});

    // The text and file forms of a loader whose `Config::Parse(json, file)` checks a document
    // and answers a LoadResult with `errors`: the same problems, named the same way. LoadFile
    // also writes each one to the log; a file it cannot use answers an empty result.
    template <class Config>
    static typename Config::LoadResult ParseText(std::string_view text, std::string_view file) {
        ContentProblems problems(file);
        auto doc = ParseDocument(text, problems);
        if (!doc)
            return {std::nullopt, problems.errors};
        return Config::Parse(*doc, file);
    }
    template <class Config>
    static typename Config::LoadResult LoadFile(std::string_view relativePath,
                                                const DocumentWording& wording = {}) {
        ContentProblems problems(relativePath);
        typename Config::LoadResult result{};
        if (auto doc = LoadDocument(relativePath, problems, wording))
            result = Config::Parse(*doc, relativePath);
        else
            result.errors = problems.errors;
        for (const std::string& e : result.errors)
            Engine::Log::Error(e);
        return result;
    }

  private:
    // What a reader answers for an absent field: true, or false with a required one reported
    // as `missing` (as the wrong value's problem when `missing` is empty).
    template <class Wrong>
    bool Absent(std::string_view key, bool required, std::string_view missing, Wrong wrong) const {
        if (required)
            Error(key, missing.empty() ? std::string(wrong()) : std::string(missing));
        return !required;
    }
    template <class E, class NameOf>
    static std::string EnumProblem(std::initializer_list<E> values, NameOf nameOf, const Rule& rule) {
        if (!rule.problem.empty())
            return std::string(rule.problem);
        std::string names;
        size_t i = 0;
        for (E e : values) {
            const std::string name =
                rule.quoted ? "\"" + std::string(nameOf(e)) + "\"" : std::string(nameOf(e));
            names += (i == 0 ? "" : (values.size() == 2 ? " or " : ", ")) + name;
            ++i;
        }
        return (values.size() == 2 ? "must be " : "must be one of ") + names;
    }

    const Json* _value;
    ContentProblems* _problems;
    std::string _path;
};

}  // namespace Engine
