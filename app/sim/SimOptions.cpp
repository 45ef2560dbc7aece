/*
 * Turns the command line into a checked SimOptions or one message for the user. Parse walks the
 * arguments once and checks each value by itself, then checks how the options go together, which
 * has to wait because flags may come in any order. A replay returns before the rules on seed,
 * minutes and frame count, which concern played runs only. The local have flags tell an option
 * that was given from one left at its default. The first failure ends the parse.
 */
#include "app/sim/SimOptions.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <utility>

#include "engine/Platform/CommandLine.h"

namespace Sim {

namespace {

// Writes 0.1 as "0.1", where std::to_string would give "0.100000". %g keeps six significant
// digits, so the text fits the buffer with room to spare.
std::string CommandLineNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Whether two paths name one file, spelled alike or not ("r.html" and "./out/../r.html"). From
// the absolute path: a relative one of no existing part would be left as it was.
bool SameOutputFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // Resolves links in the part of the path that exists and tidies the rest by spelling, so
    // outputs not yet created can be compared too. In /work, with `out` a plain folder or not
    // there, "./out/../r.html" and "r.html" both become /work/r.html.
    auto resolved = [](const std::string& path) {
        std::error_code ec;
        fs::path whole = fs::absolute(path, ec);
        // The overloads taking an error code report a failed lookup through it instead of
        // throwing. With no absolute path to be had, the spelling alone is compared.
        if (ec)
            return fs::path(path).lexically_normal();
        fs::path real = fs::weakly_canonical(whole, ec);
        // When links cannot be resolved, the tidied absolute path still matches two plain
        // spellings of one file.
        return ec ? whole.lexically_normal() : real;
    };
    return resolved(a) == resolved(b);
}

}  // namespace

// The limits and defaults in this text are typed out, not built from the constants, so a change to
// kMinStep, kMaxStep, kMaxJobs or the default step or sample needs a change here as well.
std::string SimOptions::Usage() {
    return "usage: parcel-city-sim --seed N --minutes M [--autoplay | --no-autoplay | --tapper] [--json]\n"
           "                       [--step SECONDS] [--events FILE] [--content DIR]\n"
           "                       [--sample SECONDS] [--curves FILE] [--report FILE.html] [--data "
           "FILE.json]\n"
           "       parcel-city-sim --seeds A..B --minutes M [--jobs N] [--compare DIR] [the options above]\n"
           "       parcel-city-sim --replay FILE [--json] [--events FILE] [--content DIR] [--force]\n"
           "  --seed N         the game's random seed (0 to 4294967295)\n"
           "  --minutes M      game minutes to play after the world map is closed\n"
           "  --autoplay       a sensible player taps tips and buys upgrades and districts (default)\n"
           "  --no-autoplay    nobody plays: the orders run on their own\n"
           "  --tapper         a random finger taps, drags and presses the debug keys\n"
           "  --json           print the report as one JSON object\n"
           "  --step SECONDS   game seconds per frame (default 1/60, from 0.001 to 10)\n"
           "  --events FILE    write every event of the map scene's bus to FILE\n"
           "  --content DIR    play the content in DIR instead of the shipped content\n"
           "  --sample SECONDS game seconds between two rows of the curves (default 60, 0.1 to 86400)\n"
           "  --curves FILE    write the curves as CSV, one row per sample: balances, income, deliveries,\n"
           "                   expiries, tips, vehicles, levels, next prices, districts, orders waiting\n"
           "                   (a sweep writes each value's 10th percentile, median and 90th percentile)\n"
           "  --seeds A..B     a sweep: plays seeds A to B in parallel processes and reports each\n"
           "                   milestone's and curve's median with the 10th and 90th percentiles\n"
           "  --jobs N         processes at once in a sweep (default: one per core, 1 to 256)\n"
           "  --compare DIR    plays the content in DIR with the same seeds too, for the report to set\n"
           "                   beside the first\n"
           "  --report FILE    write the pacing report, a self-contained HTML page with charts (drawn\n"
           "                   by tools/pacing/pacing_report.py, which needs python3-matplotlib)\n"
           "  --data FILE      write the report's data as JSON (the input of tools/pacing/pacing_report.py)\n"
           "  --record         print the run's report, milestones and curves as one JSON line (what a\n"
           "                   sweep reads from each of its processes)\n"
           "  --replay FILE    play a session the game recorded (parcel-city --record FILE) again,\n"
           "                   frame for frame, and report how it ended\n"
           "  --force          replay it even though it was recorded with other content\n"
           "Exit status: 0 when every check held, 1 when one failed (or a replay went another way than\n"
           "the recorded game), 2 on bad arguments, content or recording, or when the report cannot be\n"
           "written.\n";
}

// Every return without options comes after `error` was set, by the branch itself or by one of the
// two lambdas. When a flag is repeated its last value holds, except for the player flags, which
// must agree.
std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    bool haveSeed = false, haveMinutes = false, haveStep = false;
    bool chosePlayer = false;
    // Giving the same player flag twice is accepted, a different one is an error. `chosePlayer` is
    // needed because Auto is also the default: `o.player` alone cannot tell a given --autoplay
    // from no flag at all, and "--autoplay --tapper" would pass.
    auto choose = [&](Player p, const std::string& flag) {
        if (chosePlayer && o.player != p) {
            error = flag + " conflicts with an earlier choice of --autoplay, --no-autoplay or --tapper";
            return false;
        }
        chosePlayer = true;
        o.player = p;
        return true;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves `i` onto it, so the loop does
        // not read it as a flag: in "--events --json" the file is named "--json". `a` was bound
        // before the move and still names the flag in messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // The loop goes on, so an unknown argument after --help is still an error.
            o.help = true;
        } else if (a == "--seed") {
            if (!value(v))
                return std::nullopt;
            const std::optional<uint32_t> seed = Engine::CommandLine::WholeNumber(v);
            if (!seed) {
                error = "--seed must be a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = *seed;
            haveSeed = true;
        } else if (a == "--minutes") {
            if (!value(v))
                return std::nullopt;
            // Text that is no number becomes 0, which the range check refuses, so one message
            // serves both cases.
            o.minutes = Engine::CommandLine::Number(v).value_or(0.0);
            // Written as a negated comparison so that NaN, which compares false with everything,
            // is refused as well.
            if (!(o.minutes > 0.0) || o.minutes > kMaxMinutes) {
                error = "--minutes must be a number of game minutes above 0 and at most " +
                        std::to_string(static_cast<int>(kMaxMinutes)) + ", not '" + v + "'";
                return std::nullopt;
            }
            haveMinutes = true;
        } else if (a == "--step") {
            if (!value(v))
                return std::nullopt;
            const double step = Engine::CommandLine::Number(v).value_or(0.0);
            if (!(step >= kMinStep) || step > kMaxStep) {
                error = "--step must be a number of seconds from 0.001 to 10, not '" + v + "'";
                return std::nullopt;
            }
            o.step = step;
            haveStep = true;
        } else if (a == "--replay") {
            if (!value(o.replayPath))
                return std::nullopt;
            if (o.replayPath.empty()) {
                error = "--replay needs a file name";
                return std::nullopt;
            }
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--events") {
            if (!value(o.eventsPath))
                return std::nullopt;
            if (o.eventsPath.empty()) {
                error = "--events needs a file name";
                return std::nullopt;
            }
        } else if (a == "--content") {
            if (!value(o.contentRoot))
                return std::nullopt;
            if (o.contentRoot.empty()) {
                error = "--content needs a folder";
                return std::nullopt;
            }
        } else if (a == "--seeds") {
            if (!value(v))
                return std::nullopt;
            // Splits at the first "..": "3..7" gives 3 and 7. Without the dots both ends stay
            // empty and are refused below; the test on npos matters because npos + 2 wraps round
            // to 1.
            const size_t dots = v.find("..");
            const auto first = dots == std::string::npos
                                   ? std::nullopt
                                   : Engine::CommandLine::WholeNumber(v.substr(0, dots));
            const auto last = dots == std::string::npos
                                  ? std::nullopt
                                  : Engine::CommandLine::WholeNumber(v.substr(dots + 2));
            if (!first || !last || *first > *last) {
                error =
                    "--seeds must be a range FIRST..LAST of whole numbers with FIRST at most LAST, not '" +
                    v + "'";
                return std::nullopt;
            }
            // Compares the difference, since the count, last - first + 1, wraps to 0 for the full
            // range 0..4294967295. 1..10000 differs by 9999 and passes, 0..10000 differs by 10000
            // and is refused. The check above has made sure that the subtraction cannot go below
            // zero.
            if (*last - *first >= kMaxSweepSeeds) {
                error = "--seeds " + v + " is more than the " + std::to_string(kMaxSweepSeeds) +
                        " seeds a sweep may play";
                return std::nullopt;
            }
            o.sweep = true;
            o.firstSeed = *first;
            o.lastSeed = *last;
        } else if (a == "--jobs") {
            if (!value(v))
                return std::nullopt;
            const auto jobs = Engine::CommandLine::WholeNumber(v);
            // 0 is refused though the field's own 0 means one per core: that is had by leaving the
            // flag out. The upper bound also keeps the cast to int exact.
            if (!jobs || *jobs < 1 || *jobs > static_cast<uint32_t>(kMaxJobs)) {
                error = "--jobs must be a whole number from 1 to " + std::to_string(kMaxJobs) + ", not '" +
                        v + "'";
                return std::nullopt;
            }
            o.jobs = static_cast<int>(*jobs);
        } else if (a == "--sample") {
            if (!value(v))
                return std::nullopt;
            // Text that is no number becomes -1 and fails the range check. The lower bound of 0.1
            // also keeps the later division by `sample` away from zero.
            const double sample = Engine::CommandLine::Number(v).value_or(-1.0);
            if (!(sample >= 0.1) || sample > 86400.0) {
                error = "--sample must be a number of game seconds from 0.1 to 86400, not '" + v + "'";
                return std::nullopt;
            }
            o.sample = sample;
        } else if (a == "--curves" || a == "--report" || a == "--data") {
            std::string& path = a == "--curves" ? o.curvesPath : a == "--report" ? o.reportPath : o.dataPath;
            if (!value(path))
                return std::nullopt;
            if (path.empty()) {
                error = a + " needs a file name";
                return std::nullopt;
            }
        } else if (a == "--compare") {
            if (!value(o.compareRoot))
                return std::nullopt;
            if (o.compareRoot.empty()) {
                error = "--compare needs a folder";
                return std::nullopt;
            }
        } else if (a == "--record") {
            o.record = true;
        } else if (a == "--autoplay") {
            if (!choose(Player::Auto, a))
                return std::nullopt;
        } else if (a == "--no-autoplay") {
            if (!choose(Player::None, a))
                return std::nullopt;
        } else if (a == "--tapper") {
            if (!choose(Player::Tapper, a))
                return std::nullopt;
        } else if (a == "--json") {
            o.json = true;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // Help needs neither seed nor minutes, so it leaves before the rules that ask for them.
    if (o.help)
        return o;
    // One file for two outputs: the later would quietly take the place of the earlier.
    const std::pair<const char*, const std::string*> outputs[] = {{"--events", &o.eventsPath},
                                                                  {"--curves", &o.curvesPath},
                                                                  {"--report", &o.reportPath},
                                                                  {"--data", &o.dataPath}};
    // Compares each pair once. An empty path means the output was not asked for; without that
    // test, two outputs left out would count as the same file.
    for (size_t i = 0; i < std::size(outputs); ++i)
        for (size_t j = i + 1; j < std::size(outputs); ++j)
            if (!outputs[i].second->empty() && !outputs[j].second->empty() &&
                SameOutputFile(*outputs[i].second, *outputs[j].second)) {
                error = std::string(outputs[i].first) + " and " + outputs[j].first + " name the same file " +
                        *outputs[j].second + ": give each its own";
                return std::nullopt;
            }
    if (!o.replayPath.empty() && o.replayPath == o.eventsPath) {
        error = "--events would write over the session --replay plays: give it another file";
        return std::nullopt;
    }
    if (!o.replayPath.empty()) {
        // The recording holds the seed, every frame's step and the player.
        if (haveSeed || haveMinutes || haveStep || chosePlayer || o.sweep || o.UsesChildren() || o.record ||
            !o.curvesPath.empty()) {
            error =
                "--replay plays the recorded session as it was: it takes no --seed, --minutes, --step, "
                "--autoplay, --no-autoplay, --tapper or sweep options";
            return std::nullopt;
        }
        // Seed and minutes are still at their defaults here, so a replay must not reach the checks
        // below that require them.
        return o;
    }
    if (o.force) {
        error = "--force goes with --replay FILE";
        return std::nullopt;
    }
    if (haveSeed && o.sweep) {
        error = "--seed and --seeds conflict: give one seed or a range";
        return std::nullopt;
    }
    // A sweep supplies the seeds but not the length: "--seeds 1..5" alone is refused for its
    // missing --minutes. With both missing, the seed is named first.
    if ((!haveSeed && !o.sweep) || !haveMinutes) {
        error = !haveSeed && !o.sweep ? "--seed N is required (or --seeds A..B)" : "--minutes M is required";
        return std::nullopt;
    }
    // This holds for one seed too: "--seed 5 --report r.html" already goes through child
    // processes.
    if (o.UsesChildren() && !o.eventsPath.empty()) {
        error =
            "--events records a single run: give it with --seed alone, not with a sweep, --report, --data or "
            "--compare";
        return std::nullopt;
    }
    // A child plays its one seed itself; with one of these options it would start children of its
    // own.
    if (o.record && o.UsesChildren()) {
        error = "--record is a sweep's own option for its children";
        return std::nullopt;
    }
    // Gives code that reads only `seed` the first of the range instead of the default 0.
    if (o.sweep)
        o.seed = o.firstSeed;
    // Every row is kept in memory (and a sweep's in every child's output).
    if (o.minutes * 60.0 / o.sample > static_cast<double>(kMaxSamples)) {
        error = "--sample " + CommandLineNumber(o.sample) + " over --minutes " +
                CommandLineNumber(o.minutes) + " is more than the " + std::to_string(kMaxSamples) +
                " rows the curves may take";
        return std::nullopt;
    }
    // Whole frames: a run too short for one frame would report nothing, and one of more
    // frames than a week at 60 a second would not end in any sensible time. Both bounds on
    // --step keep the count well within a 64-bit integer.
    const double frames = std::round(o.minutes * 60.0 / o.step);
    // The count is rounded, not cut: with --step 10, --minutes 0.1 is 6 s or 0.6 of a frame and
    // becomes 1, while --minutes 0.05 is 3 s or 0.3 and becomes 0, which is refused.
    if (frames < 1.0) {
        error = "--minutes is shorter than one frame of --step";
        return std::nullopt;
    }
    // The limit is 36288000 frames. A full week at the default step lands just on it and passes;
    // one day at a step of 0.001 is 86400000 frames and is refused, though its minutes are within
    // bounds.
    if (frames > static_cast<double>(kMaxFrames)) {
        error = "--minutes at this --step is " + std::to_string(static_cast<int64_t>(frames)) +
                " frames, more than the " + std::to_string(kMaxFrames) +
                " a run may take (a week of game time at 60 frames a second)";
        return std::nullopt;
    }
    return o;
}

}  // namespace Sim
