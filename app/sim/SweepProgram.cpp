/*
 * Plays every seed of every content in a child process, then turns the children's JSON records
 * into one document from which the report, curves, data file and printed summary are made. Run
 * first checks what it needs, has ChildArgs build the argument lists, and starts them together
 * through Sweep. A child's place in the list is what ties its result to a content and a seed, so
 * that order has to hold from launch to summary. One unfinished child stops everything before any
 * file is written. TempData and Tail serve the report's drawing step and the error messages.
 */
#include "app/sim/SweepProgram.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <thread>

#include "app/sim/Curves.h"
#include "app/sim/PacingFiles.h"
#include "app/sim/PacingSummary.h"
#include "app/sim/SimOptions.h"
#include "app/sim/Sweep.h"
#include "engine/Resources/Resources.h"

#ifndef PARCEL_PACING_TOOL
// Used when the build defines no path of its own; being relative, it is looked up from the working
// directory.
#define PARCEL_PACING_TOOL "tools/pacing/pacing_report.py"
#endif

namespace Sim {

namespace {

// Run also reads the children's exit statuses on this scale: 0 and 1 are finished runs, 2 marks
// bad input.
constexpr int kSweepOk = 0;
constexpr int kSweepViolation = 1;
constexpr int kSweepBadInput = 2;

// Options of the sweep itself, each with its value; the children never see them.
const std::set<std::string_view> kParentOptions = {"--seed", "--seeds",  "--jobs",    "--compare", "--report",
                                                   "--data", "--curves", "--content", "--events"};
// These take no value, so only the word itself is dropped. --record is among them because
// ChildArgs appends its own, and --json because a child's stdout must hold the record, not the
// parent's choice of output.
const std::set<std::string_view> kParentFlags = {"--json", "--record"};

// The last few lines a child wrote on stderr, indented, to show with its failure.
std::string Tail(const std::string& text, size_t lines) {
    std::vector<std::string> all;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Blank lines are skipped and so do not count towards the limit; a last line without a
        // newline is still kept.
        if (end > start)
            all.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string out;
    // The size is compared first because the subtraction is unsigned and would wrap for short
    // texts. With 9 lines and a limit of 6 it starts at index 3; with 4 lines, at 0.
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        out += "    " + all[i] + "\n";
    return out;
}

// A temp file for the report's data, gone when this goes.
class TempData {
  public:
    // Answers an empty string on success, otherwise the reason, as PacingFiles::Write does.
    std::string Create(std::string_view text) {
        std::string pattern = (std::filesystem::temp_directory_path() / "parcel-pacing-XXXXXX.json").string();
        // The 5 is the length of ".json", which mkstemps leaves alone while it replaces the X's in
        // place, so pattern holds the real name afterwards.
        const int fd = ::mkstemps(pattern.data(), 5);
        if (fd < 0)
            return "cannot make a temp file for the report's data: " + std::string(std::strerror(errno));
        // Set before the write, so the destructor removes the file even when writing fails.
        _path = pattern;
        const std::string why = PacingFiles::Write(_path, text);
        ::close(fd);
        return why;
    }
    ~TempData() {
        if (!_path.empty())
            ::unlink(_path.c_str());
    }
    const std::string& path() const { return _path; }

  private:
    std::string _path;
};

}  // namespace

std::vector<std::string> SweepProgram::ChildArgs(const std::vector<std::string>& args, uint32_t seed,
                                                 const std::string& content) {
    std::vector<std::string> child = {"--seed", std::to_string(seed)};
    for (size_t i = 0; i < args.size(); ++i) {
        // Only whole arguments match. --content is dropped here too and added back below, which
        // lets the compared content take the place of the one given. For example "--jobs 4 --json
        // x" with seed 2 and no content becomes "--seed 2 x --record".
        if (kParentOptions.count(args[i])) {
            ++i;  // and its value
            continue;
        }
        if (!kParentFlags.count(args[i]))
            child.push_back(args[i]);
    }
    if (!content.empty()) {
        child.push_back("--content");
        child.push_back(content);
    }
    child.push_back("--record");
    return child;
}

std::string SweepProgram::CommandLine(const std::vector<std::string>& args) {
    std::string line = "parcel-city-sim";
    for (const std::string& a : args) {
        // An empty argument has to be quoted as well, or it would vanish from the line.
        const bool plain = !a.empty() && std::all_of(a.begin(), a.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_./=:,+@%", c);
        });
        if (plain) {
            line += " " + a;
            continue;
        }
        std::string quoted = "'";
        // A single quote cannot be escaped inside single quotes, so it closes them, adds \' and
        // opens them again: a'b becomes 'a'\''b'.
        for (char c : a)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += " " + quoted + "'";
    }
    return line;
}

int SweepProgram::Run(const SimOptions& options, const std::vector<std::string>& args, std::FILE* out,
                      std::FILE* err) {
    const std::string self = Sweep::SelfExecutable();
    if (self.empty()) {
        std::fprintf(err, "parcel-city-sim: cannot find this program's own file to run the seeds\n");
        return kSweepBadInput;
    }
    const std::string tool = PARCEL_PACING_TOOL;
    // Checked before any seed is played, so a missing tool does not cost a whole sweep.
    if (!options.reportPath.empty() && !std::filesystem::is_regular_file(tool)) {
        std::fprintf(err, "parcel-city-sim: the report's tool %s is missing\n", tool.c_str());
        return kSweepBadInput;
    }

    std::vector<std::string> contents = {options.contentRoot};
    if (!options.compareRoot.empty())
        contents.push_back(options.compareRoot);
    std::vector<uint32_t> seeds;
    // The end is tested after the push, so a last seed of 4294967295 stops the loop before ++s can
    // wrap. The first seed must not lie above the last. Without a sweep the single seed is taken
    // and the loop ends.
    for (uint32_t s = options.sweep ? options.firstSeed : options.seed;; ++s) {
        seeds.push_back(s);
        if (!options.sweep || s == options.lastSeed)
            break;
    }
    std::vector<Sweep::Child> children;
    // All seeds of the first content come first, then those of the second; the results are matched
    // by this order below.
    for (const std::string& content : contents)
        for (uint32_t seed : seeds) {
            children.emplace_back();
            children.back().args = ChildArgs(args, seed, content);
        }

    int jobs = options.jobs;
    // hardware_concurrency may answer 0 when the count is unknown, hence the floor of 1.
    if (jobs <= 0)
        jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const auto wallStart = std::chrono::steady_clock::now();
    children = Sweep::Run(self, std::move(children), jobs);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    // Every child must have played its seed to the end and said what happened.
    std::vector<std::vector<nlohmann::ordered_json>> records(contents.size());
    int failures = 0;
    bool badContent = false;
    bool warned = false;
    int violationsShown = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const Sweep::Child& child = children[i];
        // With 3 seeds and two contents, child 4 is content 4 / 3 = 1 and seed index 4 % 3 = 1,
        // the second seed of the compared content.
        const size_t content = i / seeds.size();
        const uint32_t seed = seeds[i % seeds.size()];
        const std::string which =
            "seed " + std::to_string(seed) + (contents[content].empty() ? "" : " of " + contents[content]);
        // With exceptions off, unreadable output gives a discarded value, which is no object and
        // so counts as unfinished.
        nlohmann::ordered_json record = nlohmann::ordered_json::parse(child.out, nullptr, false);
        const bool finished = (child.Exited(0) || child.Exited(1)) && record.is_object() &&
                              record.contains("report") && record.contains("curves");
        if (!finished) {
            // One child with status 2 is enough to make the whole sweep answer 2, whatever the
            // others did.
            badContent = badContent || child.Exited(2);
            if (++failures <= 3)
                std::fprintf(err, "parcel-city-sim: %s %s%s:\n%s", which.c_str(), child.HowItEnded().c_str(),
                             child.started && (child.Exited(0) || child.Exited(1)) ? " without a report" : "",
                             Tail(child.err, 6).c_str());
            continue;
        }
        // A broken rule is the sweep's failure too: say where, as a single run would.
        for (const auto& v : record["report"]["violations"])
            if (++violationsShown <= 3)
                std::fprintf(err, "parcel-city-sim: %s: VIOLATION at frame %lld: %s: %s\n", which.c_str(),
                             static_cast<long long>(v.value("frame", 0LL)), v.value("check", "").c_str(),
                             v.value("detail", "").c_str());
        if (!warned && !child.err.empty()) {
            // Every seed plays the same content: one seed's complaints stand for all.
            std::fprintf(err, "parcel-city-sim: %s logged:\n%s", which.c_str(), Tail(child.err, 10).c_str());
            warned = true;
        }
        // Moved away, so the record must not be read after this. Once no run has failed, each
        // content's records stand in seed order.
        records[content].push_back(std::move(record));
    }
    if (failures > 0) {
        if (failures > 3)
            std::fprintf(err, "parcel-city-sim: (and %d more runs failed)\n", failures - 3);
        std::fprintf(err, "parcel-city-sim: %d of %zu runs failed; nothing was written\n", failures,
                     children.size());
        return badContent ? kSweepBadInput : kSweepViolation;
    }

    // ordered_json keeps the keys in the order they are set here, which is the order a reader of
    // the output sees.
    nlohmann::ordered_json doc;
    doc["command"] = CommandLine(args);
    doc["minutes"] = options.minutes;
    doc["sample_seconds"] = options.sample;
    doc["player"] = options.player == SimOptions::Player::Auto   ? "autoplay"
                    : options.player == SimOptions::Player::None ? "no autoplay"
                                                                 : "random tapper";
    doc["runs"] = nlohmann::ordered_json::array();
    int64_t violations = 0;
    for (size_t c = 0; c < contents.size(); ++c) {
        nlohmann::ordered_json run;
        run["content"] = contents[c].empty() ? "the shipped content" : contents[c];
        const std::filesystem::path root =
            contents[c].empty() ? Engine::Resources::contentRoot() : std::filesystem::path(contents[c]);
        run["values"] = PacingFiles::ContentValues(root);
        nlohmann::ordered_json summary = PacingSummary::Summarize(records[c]);
        // This sum decides the exit status; violationsShown only limits how many are printed.
        violations += summary["checks"]["violations"].get<int64_t>();
        for (auto it = summary.begin(); it != summary.end(); ++it)
            run[it.key()] = it.value();
        doc["runs"].push_back(std::move(run));
    }

    // Files first: a run whose files could not be written is no success to a script.
    auto fail = [&](const std::string& why) {
        std::fprintf(err, "parcel-city-sim: %s\n", why.c_str());
        return kSweepBadInput;
    };
    // Bytes that are not valid UTF-8, as a path may hold, are replaced instead of making dump
    // throw. It is taken before wall_seconds is added, so neither the data file nor the report
    // carries the wall time.
    const std::string data = doc.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // The report before the other files: its tool may fail on its own (no matplotlib, a page it
    // cannot put in place), and then nothing at all is written.
    if (!options.reportPath.empty()) {
        // Lives until the end of this block, after the tool has exited, and is removed on the
        // early returns too.
        TempData temp;
        if (std::string why = temp.Create(data); !why.empty())
            return fail(why);
        std::vector<Sweep::Child> drawing(1);
        drawing[0].args = {tool, "--data", temp.path(), "--out", options.reportPath};
        // Debian's own Python, where apt puts matplotlib, before whatever else PATH offers.
        const std::string python =
            std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        drawing = Sweep::Run(python, std::move(drawing), 1);
        if (!drawing[0].Exited(0))
            return fail("the report's tool " + drawing[0].HowItEnded() + ":\n" + Tail(drawing[0].err, 8) +
                        "(" + options.reportPath + " was not written)");
    }
    if (!options.curvesPath.empty()) {
        // One seed: its own values; a sweep: their spread.
        const std::string csv = options.sweep ? PacingSummary::CurvesCsv(doc["runs"][0]) : std::string();
        std::string raw;
        if (!options.sweep) {
            // Present by now: there is at least one seed, and any unfinished run has already
            // returned.
            const auto& curves = records[0][0]["curves"];
            for (size_t i = 0; i < curves["columns"].size(); ++i)
                raw += (i ? "," : "") + curves["columns"][i].get<std::string>();
            raw += '\n';
            for (const auto& row : curves["rows"]) {
                // A cell that is not a number becomes an empty field, so later cells stay under
                // their own columns.
                for (size_t i = 0; i < row.size(); ++i)
                    raw += (i ? "," : "") +
                           (row[i].is_number() ? CsvNumber(row[i].get<double>()) : std::string());
                raw += '\n';
            }
        }
        if (std::string why = PacingFiles::Write(options.curvesPath, options.sweep ? csv : raw); !why.empty())
            return fail(why);
    }
    if (!options.dataPath.empty())
        if (std::string why = PacingFiles::Write(options.dataPath, data); !why.empty())
            return fail(why);

    if (options.json) {
        doc["wall_seconds"] = wall;
        std::fprintf(out, "%s\n",
                     doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    } else {
        // The process count is capped by the number of runs: 16 jobs for 3 children print as 3
        // processes.
        std::fprintf(
            out, "Parcel City pacing: %zu seed%s (%u to %u), %.1f game minutes each, %zu process%s at once\n",
            seeds.size(), seeds.size() == 1 ? "" : "s", seeds.front(), seeds.back(), options.minutes,
            std::min<size_t>(static_cast<size_t>(jobs), children.size()),
            std::min<size_t>(static_cast<size_t>(jobs), children.size()) == 1 ? "" : "es");
        for (const auto& run : doc["runs"]) {
            if (contents.size() > 1)
                std::fprintf(out, "content: %s\n", run["content"].get<std::string>().c_str());
            std::fputs(PacingSummary::ToText(run).c_str(), out);
        }
        std::fprintf(out, "  wall time: %.2f s\n", wall);
        for (const std::string* path : {&options.curvesPath, &options.dataPath, &options.reportPath})
            if (!path->empty())
                std::fprintf(out, "  wrote %s\n", path->c_str());
    }
    // Buffered output may fail only when flushed, while ferror still remembers an earlier failed
    // print; both are needed to notice a full disk or closed pipe.
    const int flushed = std::fflush(out);
    if (flushed != 0 || std::ferror(out))
        return fail("cannot write the report");
    return violations > 0 ? kSweepViolation : kSweepOk;
}

}  // namespace Sim
