/*
 * Turns content files into checked values. A file is opened, its nesting checked and its text
 * parsed; readers then pick typed fields out of the resulting document. Each typed reader finds
 * its key, lets Absent answer for a missing one, checks kind and range, and assigns the output
 * last, so a refused field leaves the caller's value alone. Failures become lines in the
 * ContentProblems list shared by a reader and the readers made from it. The readers point into the
 * document and don't own it.
 */
#include "engine/Resources/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Resources/JsonDepth.h"
#include "engine/Resources/Resources.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kContentNotABool = "must be true or false";

// A finite number that a float can hold; converting a larger double to float is undefined.
bool ContentFitsFloat(const Json& v, double& out) {
    // Whole numbers count as numbers here too, so 3 is accepted where a float is wanted. The
    // output may be set even when the answer is false, so callers pass a local.
    if (!v.is_number())
        return false;
    out = v.get<double>();
    return std::isfinite(out) && std::fabs(out) <= static_cast<double>(std::numeric_limits<float>::max());
}

// A whole JSON number, as written; unsigned numbers beyond the signed range never wrap around.
bool ContentWholeNumber(const Json& v, int64_t& out) {
    // The unsigned test comes first because the library also calls unsigned values integers; read
    // as signed, 9223372036854775808 would wrap to a negative number.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return false;
        out = static_cast<int64_t>(v.get<uint64_t>());
        return true;
    }
    if (!v.is_number_integer())
        return false;
    out = v.get<int64_t>();
    return true;
}

// At least one bound must be set, since the last line reads max without checking it.
std::string ContentRangeText(std::optional<double> min, std::optional<double> max) {
    if (min && max)
        return "from " + ContentReader::FormatNumber(*min) + " to " + ContentReader::FormatNumber(*max);
    if (min)
        return "from " + ContentReader::FormatNumber(*min) + " up";
    return "up to " + ContentReader::FormatNumber(*max);
}

// A bound of a whole number; written as a double, and whole numbers of the 32-bit range are
// exact there.
int64_t ContentWholeBound(std::optional<double> bound, int64_t none) {
    if (!bound)
        return none;
    // Rounding a double outside the 64-bit range has no defined result, so bounds this far out
    // become the type's limits before llround is reached.
    if (*bound <= -9.0e18)
        return std::numeric_limits<int64_t>::min();
    if (*bound >= 9.0e18)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(std::llround(*bound));
}

}  // namespace

std::string ContentReader::FormatNumber(double value) {
    char text[40];
    // Whole values are printed in full because %g would turn 1000000 into 1e+06. The limit of 1e15
    // keeps the text well within the buffer; everything else gets six significant digits.
    if (value == std::floor(value) && std::fabs(value) < 1.0e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A key holding null is present, so the typed readers report it as wrong instead of keeping the
// default. The pointer is valid only while the document lives unchanged.
const Json* ContentReader::Find(std::string_view key) const {
    if (!_value->is_object())
        return nullptr;
    auto it = _value->find(key);
    return it == _value->end() ? nullptr : &*it;
}

bool ContentReader::Bool(std::string_view key, bool& out, const Rule& rule) const {
    auto wrong = [&] { return rule.problem.empty() ? kContentNotABool : rule.problem; };
    const Json* v = Find(key);
    // The wording is passed as a function because Absent needs it only for a required field whose
    // rule has an empty `missing` text.
    if (!v)
        return Absent(key, rule.required, rule.missing, wrong);
    if (!v->is_boolean()) {
        Error(key, wrong());
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool ContentReader::String(std::string_view key, std::string& out, const Rule& rule) const {
    auto wrong = [&] {
        return !rule.problem.empty() ? rule.problem
                                     : (rule.nonEmpty ? "must be a non-empty string" : "must be a string");
    };
    const Json* v = Find(key);
    if (!v)
        return Absent(key, rule.required, rule.missing, wrong);
    // The kind is tested before get_ref, which throws on a value that is no string. Only "" counts
    // as empty; a string of blanks passes.
    if (!v->is_string() || (rule.nonEmpty && v->get_ref<const std::string&>().empty())) {
        Error(key, wrong());
        return false;
    }
    out = v->get<std::string>();
    return true;
}

// With Range(0.5, 1000), both "x" and 0.2 give "must be a number from 0.5 to 1000". With Split and
// the unit " seconds", "x" gives "must be a finite number" and 0.2 gives "must be from 0.5 to 1000
// seconds". The rule's own problem text goes before all of these.
bool ContentReader::Float(std::string_view key, float& out, const Rule& rule) const {
    const bool bounded = rule.min || rule.max;
    auto wrongKind = [&] {
        if (!rule.problem.empty())
            return std::string(rule.problem);
        return bounded && !rule.split ? "must be a number " + ContentRangeText(rule.min, rule.max)
                                      : std::string("must be a finite number");
    };
    const Json* v = Find(key);
    if (!v)
        return Absent(key, rule.required, rule.missing, wrongKind);
    double d = 0.0;
    if (!ContentFitsFloat(*v, d)) {
        Error(key, wrongKind());
        return false;
    }
    // Compared as a double, before narrowing: 0.1 passes a maximum of 0.1, though the float
    // nearest to it is slightly larger.
    if ((rule.min && d < *rule.min) || (rule.max && d > *rule.max)) {
        if (!rule.problem.empty())
            Error(key, rule.problem);
        else if (rule.split && !rule.outOfRange.empty())
            Error(key, rule.outOfRange);
        else if (rule.split)
            Error(key, "must be " + ContentRangeText(rule.min, rule.max) + std::string(rule.unit));
        else
            Error(key, wrongKind());
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ContentReader::Int(std::string_view key, int32_t& out, const Rule& rule) const {
    // Bounds beyond the 32-bit range are the 32-bit range: the value must fit what it goes to.
    const int64_t min = std::max<int64_t>(ContentWholeBound(rule.min, std::numeric_limits<int32_t>::min()),
                                          std::numeric_limits<int32_t>::min());
    const int64_t max = std::min<int64_t>(ContentWholeBound(rule.max, std::numeric_limits<int32_t>::max()),
                                          std::numeric_limits<int32_t>::max());
    // With only a maximum of 10 the text still names a lower end, "from -2147483648 to 10"; with
    // only a minimum of 0 it ends in "up".
    auto wrong = [&] {
        if (!rule.problem.empty())
            return std::string(rule.problem);
        if (!rule.min && !rule.max)
            return std::string("must be a whole number within the 32-bit range");
        return "must be a whole number " + (rule.max
                                                ? "from " + std::to_string(min) + " to " + std::to_string(max)
                                                : "from " + std::to_string(min) + " up");
    };
    const Json* v = Find(key);
    if (!v)
        return Absent(key, rule.required, rule.missing, wrong);
    int64_t n = 0;
    // The comparison is done in 64 bits, so 3000000000 is refused here rather than wrapped by the
    // cast below.
    if (!ContentWholeNumber(*v, n) || n < min || n > max) {
        Error(key, wrong());
        return false;
    }
    out = static_cast<int32_t>(n);
    return true;
}

bool ContentReader::Vector2(std::string_view key, Engine::Vector2& out, const Rule& rule) const {
    auto wrong = [&] {
        return rule.problem.empty() ? std::string_view("must be [x, y] with two finite numbers")
                                    : rule.problem;
    };
    const Json* v = Find(key);
    if (!v)
        return Absent(key, rule.required, rule.missing, wrong);
    double x = 0.0, y = 0.0;
    // The size is checked before the elements are indexed, as indexing past the end of a const
    // array is undefined. Both numbers go to locals first, so [1, "a"] doesn't change half of the
    // output.
    if (!v->is_array() || v->size() != 2 || !ContentFitsFloat((*v)[0], x) || !ContentFitsFloat((*v)[1], y)) {
        Error(key, wrong());
        return false;
    }
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

const Json* ContentReader::List(std::string_view key, const Rule& rule) const {
    auto wrong = [&] {
        if (!rule.problem.empty())
            return std::string(rule.problem);
        return rule.what.empty() ? std::string("must be a list")
                                 : "must be a list of " + std::string(rule.what);
    };
    const Json* v = Find(key);
    if (!v) {
        // Called only for the report it may make: an optional list that is absent and a wrong one
        // both answer null, and only the problem list tells them apart.
        Absent(key, rule.required, rule.missing, wrong);
        return nullptr;
    }
    if (!v->is_array()) {
        Error(key, wrong());
        return nullptr;
    }
    return v;
}

std::optional<ContentReader> ContentReader::Object(std::string_view key, const Rule& rule) const {
    auto wrong = [&] { return rule.problem.empty() ? std::string_view("must be an object") : rule.problem; };
    const Json* v = Find(key);
    if (!v) {
        Absent(key, rule.required, rule.missing, wrong);
        return std::nullopt;
    }
    if (!v->is_object()) {
        Error(key, wrong());
        return std::nullopt;
    }
    // The child carries the full path, so a problem with "b" inside "a" is reported as "a.b".
    return ContentReader(*v, *_problems, Field(key));
}

std::optional<Json> ContentReader::ParseDocument(std::string_view text, ContentProblems& problems,
                                                 const DocumentWording& wording) {
    // Checked on the raw text, so a document nested too deep is refused before the parser builds
    // anything from it.
    if (!JsonNestingWithin(text)) {
        problems.FileError(std::string(wording.tooDeep) + std::to_string(kMaxJsonNesting) + " levels");
        return std::nullopt;
    }
    // The parser's own words come only with its exception, so this wording takes the throwing
    // form. The other form below answers a discarded value instead.
    if (wording.parserDetail) {
        try {
            return Json::parse(text.begin(), text.end());
        } catch (const Json::exception& e) {
            problems.FileError(std::string(wording.notJson) + ": " + e.what());
            return std::nullopt;
        }
    }
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        problems.FileError(wording.notJson);
        return std::nullopt;
    }
    return doc;
}

std::optional<Json> ContentReader::LoadDocumentAt(const std::filesystem::path& path,
                                                  ContentProblems& problems, const DocumentWording& wording) {
    // Binary mode keeps line ends as they are, so positions in the parser's messages match the
    // bytes of the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.FileError(std::string(wording.unreadable) + path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseDocument(text.str(), problems, wording);
}

std::optional<Json> ContentReader::LoadDocument(std::string_view relativePath, ContentProblems& problems,
                                                const DocumentWording& wording) {
    // The path must be relative, because joining an absolute one this way replaces the content
    // root.
    return LoadDocumentAt(Resources::contentRoot() / std::filesystem::path(relativePath), problems, wording);
}

}  // namespace Engine
