/*
 * Checks how ContentReader turns JSON fields into typed values and words its complaints. Most of
 * the work is a table: each row pairs a small document with a ReaderCall, RunReader parses the one
 * and runs the other, and the answer, the value left behind and the collected errors are compared
 * with the row. The remaining tests cover number formatting, documents refused as a whole, and
 * loading from disk. The last one changes the shared content root, so it must put the old root
 * back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log/Log.h"
#include "engine/Resources/ContentReader.h"
#include "engine/Resources/Resources.h"

using Engine::ContentProblems;
using Engine::ContentReader;
using Engine::ContentRule;

namespace {

enum class ReaderSize { SMALL, MEDIUM, LARGE };
// Whatever is neither SMALL nor MEDIUM comes out as LARGE, so a new enumerator needs its own
// branch here. The reader builds its list of allowed names from this function, which is why these
// spellings appear in the expected errors.
std::string_view ReaderSizeName(ReaderSize s) {
    return s == ReaderSize::SMALL ? "SMALL" : s == ReaderSize::MEDIUM ? "MEDIUM" : "LARGE";
}

// What one read of field "f" answers and reports; the value it reads into starts at 7 (or
// "seven", MEDIUM, [7, 7], true), so a refused value shows as unchanged.
struct ReaderOutcome {
    bool answer = false;
    std::string value;
    std::vector<std::string> errors;
};

using ReaderCall = std::function<bool(const ContentReader&, std::string&)>;

// The document must be valid JSON, since parse() throws otherwise; broken text is tested through
// ParseDocument instead. The errors are copied into the result because the collector is local to
// this call.
ReaderOutcome RunReader(const char* doc, const ReaderCall& read) {
    const nlohmann::json json = nlohmann::json::parse(doc);
    ContentProblems problems("F.json");
    const ContentReader r(json, problems);
    ReaderOutcome out;
    out.answer = read(r, out.value);
    out.errors = problems.errors;
    return out;
}

// The rule is captured by value because the returned callable runs later, from the table loop,
// when this parameter is gone. The value is written out whether or not the read succeeded, so a
// refusal shows as "7".
ReaderCall ReadFloat(ContentRule rule = {}) {
    return [rule](const ContentReader& r, std::string& v) {
        float f = 7.0f;
        const bool ok = r.Float("f", f, rule);
        // FormatNumber gives "7" and "0.25", where std::to_string would give "7.000000" and
        // "0.250000".
        v = ContentReader::FormatNumber(f);
        return ok;
    };
}
ReaderCall ReadInt(ContentRule rule = {}) {
    return [rule](const ContentReader& r, std::string& v) {
        int32_t i = 7;
        const bool ok = r.Int("f", i, rule);
        v = std::to_string(i);
        return ok;
    };
}
// Reads straight into the outcome's string, so the starting "seven" is itself what a refused read
// must leave alone.
ReaderCall ReadString(ContentRule rule = {}) {
    return [rule](const ContentReader& r, std::string& v) {
        v = "seven";
        return r.String("f", v, rule);
    };
}
ReaderCall ReadBool() {
    return [](const ContentReader& r, std::string& v) {
        bool b = true;
        const bool ok = r.Bool("f", b);
        v = b ? "true" : "false";
        return ok;
    };
}
ReaderCall ReadVector2() {
    return [](const ContentReader& r, std::string& v) {
        Engine::Vector2 p{7, 7};
        const bool ok = r.Vector2("f", p);
        v = ContentReader::FormatNumber(p.x) + "," + ContentReader::FormatNumber(p.y);
        return ok;
    };
}
// With three set to false, MEDIUM is a valid enumerator that the field does not allow. The reader
// then refuses it and names the two choices as "SMALL or LARGE" instead of "one of" a list.
ReaderCall ReadEnum(ContentRule rule = {}, bool three = true) {
    return [rule, three](const ContentReader& r, std::string& v) {
        ReaderSize s = ReaderSize::MEDIUM;
        const bool ok = three ? r.Enum("f", s, {ReaderSize::SMALL, ReaderSize::MEDIUM, ReaderSize::LARGE},
                                       ReaderSizeName, rule)
                              : r.Enum("f", s, {ReaderSize::SMALL, ReaderSize::LARGE}, ReaderSizeName, rule);
        v = ReaderSizeName(s);
        return ok;
    };
}

// Each rule of the reader once: what it answers, what it leaves in the value, what it reports.
TEST(ContentReader, EachRuleAnswersKeepsOrReportsAsDocumented) {
    struct Case {
        const char* name;
        const char* doc;
        ReaderCall read;
        bool answer;
        // Left empty by the rows whose call never writes to the string; the loop then skips the
        // comparison.
        std::string value;
        // The full list of expected lines, each made of the file name, the path of the field and
        // the problem. An empty list means that nothing may be reported.
        std::vector<std::string> errors;
    };
    // Several numbers sit just past a limit. 1e39 is valid JSON but above the largest float, about
    // 3.4e38. 2147483648 is one more than a 32-bit int holds. 18446744073709551615 is 2^64 - 1,
    // which a plain cast would turn into -1, and -1 would pass the Min rule of that row. Split()
    // changes the wording for a number outside its range: 601 gives "must be from 0 to 600 s",
    // while an unsplit range says "must be a number from 0 to 1" for 1.5 and uses the same form
    // for a wrong kind.
    const std::vector<Case> cases = {
        // Absent fields.
        {"an absent field keeps its default", R"({"other": 1})", ReadFloat(), true, "7", {}},
        {"an absent required field is missing",
         R"({})",
         ReadFloat(ContentRule().Required()),
         false,
         "7",
         {"F.json: f: missing"}},
        {"or is worded as a wrong value",
         R"({})",
         ReadEnum(ContentRule().Required().MissingAsWrong()),
         false,
         "MEDIUM",
         {"F.json: f: must be one of SMALL, MEDIUM, LARGE"}},
        {"a file that is no object has no fields",
         R"([1, 2])",
         ReadInt(ContentRule().Required()),
         false,
         "7",
         {"F.json: f: missing"}},
        // Numbers.
        {"a float", R"({"f": 0.25})", ReadFloat(), true, "0.25", {}},
        {"text is no number",
         R"({"f": "1"})",
         ReadFloat(),
         false,
         "7",
         {"F.json: f: must be a finite number"}},
        {"beyond the float range is no float",
         R"({"f": 1e39})",
         ReadFloat(),
         false,
         "7",
         {"F.json: f: must be a finite number"}},
        {"a range names its bounds in one line",
         R"({"f": 1.5})",
         ReadFloat(ContentRule().Range(0, 1)),
         false,
         "7",
         {"F.json: f: must be a number from 0 to 1"}},
        {"the same line for a wrong kind",
         R"({"f": true})",
         ReadFloat(ContentRule().Range(0, 1e6)),
         false,
         "7",
         {"F.json: f: must be a number from 0 to 1000000"}},
        {"bounds are inclusive, as written",
         R"({"f": 0.1})",
         ReadFloat(ContentRule().Range(0.1, 10)),
         true,
         "0.1",
         {}},
        {"a split range, with its unit",
         R"({"f": 601})",
         ReadFloat(ContentRule().Range(0, 600).Split().Unit(" s")),
         false,
         "7",
         {"F.json: f: must be from 0 to 600 s"}},
        {"a split range's own words",
         R"({"f": -1})",
         ReadFloat(ContentRule().Range(0, 1).Split().OutOfRange("must lie within 0 and 1")),
         false,
         "7",
         {"F.json: f: must lie within 0 and 1"}},
        {"a whole number", R"({"f": -3})", ReadInt(), true, "-3", {}},
        {"1.0 is no whole number",
         R"({"f": 1.0})",
         ReadInt(),
         false,
         "7",
         {"F.json: f: must be a whole number within the 32-bit range"}},
        {"nor is one beyond 32 bits",
         R"({"f": 2147483648})",
         ReadInt(),
         false,
         "7",
         {"F.json: f: must be a whole number within the 32-bit range"}},
        {"a huge unsigned number never wraps round to -1",
         R"({"f": 18446744073709551615})",
         ReadInt(ContentRule().Min(-2147483648.0)),
         false,
         "7",
         {"F.json: f: must be a whole number from -2147483648 up"}},
        {"a whole range",
         R"({"f": 0})",
         ReadInt(ContentRule().Range(1, 1000000)),
         false,
         "7",
         {"F.json: f: must be a whole number from 1 to 1000000"}},
        // Other kinds.
        {"true or false", R"({"f": 1})", ReadBool(), false, "true", {"F.json: f: must be true or false"}},
        {"a string", R"({"f": 3})", ReadString(), false, "seven", {"F.json: f: must be a string"}},
        {"an empty string where one is needed",
         R"({"f": ""})",
         ReadString(ContentRule().NonEmpty()),
         false,
         "seven",
         {"F.json: f: must be a non-empty string"}},
        {"[x, y]",
         R"({"f": [1, "2"]})",
         ReadVector2(),
         false,
         "7,7",
         {"F.json: f: must be [x, y] with two finite numbers"}},
        {"a name", R"({"f": "LARGE"})", ReadEnum(), true, "LARGE", {}},
        {"two names",
         R"({"f": "MEDIUM"})",
         ReadEnum({}, false),
         false,
         "MEDIUM",
         {"F.json: f: must be SMALL or LARGE"}},
        {"names in quotes",
         R"({"f": 2})",
         ReadEnum(ContentRule().Quoted()),
         false,
         "MEDIUM",
         {"F.json: f: must be one of \"SMALL\", \"MEDIUM\", \"LARGE\""}},
        {"a file's own words",
         R"({"f": 3})",
         ReadString(ContentRule().Problem("must be a sound name")),
         false,
         "seven",
         {"F.json: f: must be a sound name"}},
        // Lists and objects, and the paths of what is inside them.
        {"a list",
         R"({"f": {}})",
         [](const ContentReader& r, std::string&) {
             // List() answers with a pointer that is null on refusal, and Of() supplies the noun
             // at the end of the message.
             return r.List("f", ContentRule().Of("steps")) != nullptr;
         },
         false,
         "",
         {"F.json: f: must be a list of steps"}},
        {"an entry of a list",
         R"({"f": [{}, {"n": "x"}]})",
         [](const ContentReader& r, std::string&) {
             int32_t n = 0;
             // Item() is given the field name and the index as well as the list, which is how the
             // error path becomes f[1].n. Dereferencing List() relies on f being a list in this
             // row's document.
             return r.Item("f", *r.List("f"), 1).Int("n", n);
         },
         false,
         "",
         {"F.json: f[1].n: must be a whole number within the 32-bit range"}},
        {"a nested object",
         R"({"f": {"g": {"h": "x"}}})",
         [](const ContentReader& r, std::string&) {
             bool b = false;
             // Each Object() step extends the path, giving f.g.h. Both dereferences rely on f and
             // g being objects here; the refusal comes from h, which holds text.
             return r.Object("f")->Object("g")->Bool("h", b);
         },
         false,
         "",
         {"F.json: f.g.h: must be true or false"}},
        {"an object",
         R"({"f": []})",
         [](const ContentReader& r, std::string&) { return r.Object("f").has_value(); },
         false,
         "",
         {"F.json: f: must be an object"}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share the same expectations below.
        SCOPED_TRACE(c.name);
        const ReaderOutcome out = RunReader(c.doc, c.read);
        EXPECT_EQ(out.answer, c.answer);
        if (!c.value.empty()) {
            EXPECT_EQ(out.value, c.value);
        }
        // Comparing whole lists also catches a second line reported for the same field.
        EXPECT_EQ(out.errors, c.errors);
    }
}

TEST(ContentReader, BoundsReadAsADesignerWritesThem) {
    EXPECT_EQ(ContentReader::FormatNumber(0.0), "0");
    EXPECT_EQ(ContentReader::FormatNumber(1.0e6), "1000000");
    EXPECT_EQ(ContentReader::FormatNumber(0.1), "0.1");
    // Widened to double, 0.0001f is about 0.0000999999975, so the formatter has to round to get
    // back the number as it was typed.
    EXPECT_EQ(ContentReader::FormatNumber(static_cast<double>(0.0001f)), "0.0001");
    EXPECT_EQ(ContentReader::FormatNumber(-1.0), "-1");
    // Large powers of ten keep their exponent, while 1.0e6 above is written out in full.
    EXPECT_EQ(ContentReader::FormatNumber(1.0e38), "1e+38");
}

// A file that cannot be used at all: each way it fails is one line, in the loader's wording.
TEST(ContentReader, AnUnusableFileIsOneLineInTheLoadersWording) {
    struct Case {
        const char* name;
        std::string text;
        Engine::ContentDocumentWording wording;
        // The complete line, except when the wording asks for the parser's detail. It is then a
        // prefix, and rfind(error, 0) == 0 holds just when the line starts with it.
        std::string error;
    };
    const Engine::ContentDocumentWording plain{};
    // 65 nested arrays, one more than the limit of 64. The brackets balance, so depth is the sole
    // reason for refusal.
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    const std::vector<Case> cases = {
        {"not JSON", "{", plain, "F.json: (document): not valid JSON"},
        {"nested too deep", deep, plain, "F.json: (document): nested deeper than 64 levels"},
        {"in a loader's own words", "{", Engine::kUnnamedDocumentWording, "F.json: not valid JSON"},
        {"with the parser's detail",
         "{",
         {"", "", "(document): is not valid JSON", true},
         "F.json: (document): is not valid JSON: [json.exception.parse_error.101] parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentProblems problems("F.json");
        EXPECT_FALSE(ContentReader::ParseDocument(c.text, problems, c.wording).has_value());
        // Must be an ASSERT: errors[0] is read next and would be out of bounds on an empty list.
        ASSERT_EQ(problems.errors.size(), 1u);
        // The parser's own words go on with where it stopped.
        if (c.wording.parserDetail)
            EXPECT_EQ(problems.errors[0].rfind(c.error, 0), 0u) << problems.errors[0];
        else
            EXPECT_EQ(problems.errors[0], c.error);
    }
    // The other side of the limit: exactly 64 levels must still parse, give the same value as a
    // direct parse and report nothing.
    const std::string deepest = std::string(64, '[') + std::string(64, ']');
    ContentProblems fine("F.json");
    EXPECT_EQ(ContentReader::ParseDocument(deepest, fine), nlohmann::json::parse(deepest));
    EXPECT_TRUE(fine.empty());
}

TEST(ContentReader, AFileIsReadUnderTheContentRootAndItsProblemsLogged) {
    std::string pattern = (std::filesystem::temp_directory_path() / "parcel-reader-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and pattern
    // then holds the real directory name. A failure ends the test here, before the content root
    // has been touched.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    // A copy, taken before the root is replaced, so that it can be restored at the end.
    const std::filesystem::path previous = Engine::Resources::contentRoot();
    Engine::Resources::SetContentRoot(root);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadDocument opens the file.
    std::ofstream(root / "Good.json") << R"({"a": 1})";

    ContentProblems problems("Good.json");
    EXPECT_EQ(ContentReader::LoadDocument("Good.json", problems), nlohmann::json({{"a", 1}}));
    // The collector was made for Good.json, so this failure is logged under that name, with the
    // path of Gone.json appearing only in the message.
    EXPECT_EQ(ContentReader::LoadDocument("Gone.json", problems), std::nullopt);
    problems.Warning("a", "is odd");
    // Created before Log() so that it receives those lines. Errors and warnings are collected in
    // one ContentProblems but come out at their own log levels.
    Engine::LogCapture log;
    problems.Log();
    EXPECT_EQ(log.Lines(Engine::LogLevel::Error),
              std::vector<std::string>{"Good.json: (file): cannot open " + (root / "Gone.json").string()});
    EXPECT_EQ(log.Lines(Engine::LogLevel::Warning), std::vector<std::string>{"Good.json: a: is odd"});

    // The root is shared by the whole process, so it is set back before the directory it points to
    // is deleted.
    Engine::Resources::SetContentRoot(previous);
    std::filesystem::remove_all(root);
}

}  // namespace
