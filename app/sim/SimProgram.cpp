/*
 * Takes the simulator from its arguments to its exit status. A replay is handed to ReplayRun once
 * the options are parsed; the other runs have their folders and output files checked first, and
 * those that need child processes go to SweepProgram. A single run is played here: one observer
 * feeds bus events to the milestones, curves, counts and event log, while a callback after each
 * frame checks the map, lets the player act and samples the curves. The results then meet in one
 * SimReport, whose violations decide between success and failure.
 */
#include "app/sim/SimProgram.h"

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>
#include "app/sim/AutoPlayer.h"
#include "app/sim/Curves.h"
#include "app/sim/EventFacts.h"
#include "app/sim/EventLog.h"
#include "app/sim/InvariantChecker.h"
#include "app/sim/MapProbe.h"
#include "app/sim/Milestones.h"
#include "app/sim/PacingFiles.h"
#include "app/sim/RandomTapper.h"
#include "app/sim/ReplayRun.h"
#include "app/sim/RunShared.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimReport.h"
#include "app/sim/Simulation.h"
#include "app/sim/SweepProgram.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Resources/Resources.h"

namespace Sim {

namespace {

// The exit statuses that Usage describes. kBadInput also stands for output that could not be
// written.
constexpr int kOk = 0;
constexpr int kViolation = 1;
constexpr int kBadInput = 2;

// Linux gives ru_maxrss in kilobytes, which the division by 1024 in Run counts on to print
// megabytes. A failed call gives 0.
long PeakRssKb() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

const char* PlayerName(SimOptions::Player p) {
    switch (p) {
        case SimOptions::Player::Auto:
            return "autoplay";
        case SimOptions::Player::None:
            return "no autoplay";
        case SimOptions::Player::Tapper:
            return "random tapper";
    }
    return "?";
}

}  // namespace

int SimProgram::Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    std::string error;
    std::optional<SimOptions> parsed = SimOptions::Parse(args, error);
    if (!parsed) {
        std::fprintf(err, "parcel-city-sim: %s\n%s", error.c_str(), SimOptions::Usage().c_str());
        return kBadInput;
    }
    const SimOptions& options = *parsed;
    if (options.help) {
        // Usage that was asked for goes to `out` with status 0; after a bad argument it goes to
        // `err` with status 2.
        std::fputs(SimOptions::Usage().c_str(), out);
        return kOk;
    }
    if (!options.replayPath.empty())
        return ReplayRun::Run(options, out, err);
    // An empty folder means the option was not given. With an error code, is_directory answers
    // false for a path it cannot look up instead of throwing, so that case gets the same message.
    for (const auto& [flag, folder] :
         {std::pair{"--content", &options.contentRoot}, {"--compare", &options.compareRoot}}) {
        std::error_code ec;
        if (!folder->empty() && !std::filesystem::is_directory(*folder, ec)) {
            std::fprintf(err, "parcel-city-sim: %s %s is not a folder\n", flag, folder->c_str());
            return kBadInput;
        }
    }
    // Tried before anything is played, so a long run does not end with a file it cannot write.
    for (const std::string* path : {&options.curvesPath, &options.reportPath, &options.dataPath})
        if (const std::string why = path->empty() ? "" : PacingFiles::WhyNotWritable(*path); !why.empty()) {
            std::fprintf(err, "parcel-city-sim: %s\n", why.c_str());
            return kBadInput;
        }
    if (options.UsesChildren())
        return SweepProgram::Run(options, args, out, err);
    // Has to come before the simulation starts, as content once loaded stays for the life of the
    // process.
    if (!options.contentRoot.empty())
        Engine::Resources::SetContentRoot(options.contentRoot);

    EventLog eventLog;
    if (!options.eventsPath.empty() && !eventLog.Open(options.eventsPath)) {
        std::fprintf(err, "parcel-city-sim: %s\n", eventLog.error().c_str());
        return kBadInput;
    }

    // In place before the simulation is made, so warnings from its start are counted too.
    CountingLog log(err);
    const auto wallStart = std::chrono::steady_clock::now();
    SimReport report;
    report.seed = options.seed;

    // Declared before the simulation: the scene may still publish while it is torn down.
    MapProbe map;
    EventReader reader;
    Milestones milestones;
    Curves curves(options.sample);
    // The game time of the run's frames; past the run, the services the probe reads go away.
    bool playing = true;
    Simulation sim({.seed = options.seed, .frameStep = options.step});
    const bool logging = !options.eventsPath.empty();
    // Set before Start, so an event published while the city comes up is counted as well; the map
    // and the reader are attached only afterwards.
    sim.SetEventObserver([&](int64_t frame, std::string_view name, const Olvan::Core::Events::EventArgs* args,
                             Engine::Object* sender) {
        if (!playing)
            return;
        const EventFacts facts = reader.Read(name, args, sender);
        milestones.OnEvent(sim.gameSeconds(), facts, map);
        curves.OnEvent(facts);
        CountReportEvent(report, name);
        if (logging)
            eventLog.Write(frame, name, args, facts);
    });
    if (!sim.Start()) {
        std::fprintf(err, "parcel-city-sim: %s\n", sim.error().c_str());
        return kBadInput;
    }

    if (DI::Container* container = sim.container())
        map.Attach(*container, *sim.scene());
    reader.Attach(&map);
    InvariantChecker checker;
    // Taken after the start and before the first played frame, so nothing the play changes becomes
    // part of the baseline.
    checker.SetBaseline(sim.runtime());
    std::unique_ptr<AutoPlayer> autoPlayer;
    std::unique_ptr<RandomTapper> tapper;
    if (options.player == SimOptions::Player::Auto)
        autoPlayer = std::make_unique<AutoPlayer>(sim, map);
    else if (options.player == SimOptions::Player::Tapper)
        tapper = std::make_unique<RandomTapper>(sim, options.seed);

    bool mapGone = false;
    sim.RunFor(options.minutes * 60.0, [&] {
        if (!sim.scene()) {
            mapGone = true;  // nothing left to check or play
            return false;
        }
        // Runs before the player's turn, so what a tap changes in this callback is first checked
        // after the next frame.
        checker.Check(map, sim.runtime(), sim.frames(), sim.gameSeconds());
        if (autoPlayer)
            autoPlayer->AfterFrame();
        if (tapper)
            tapper->AfterFrame();
        // After the player's taps, which the log numbers with this frame: a row holds all its
        // frames did, and a run that ends on a sample time ends on the report's own totals.
        curves.AfterFrame(sim.gameSeconds(), map);
        return true;
    });
    // `sim` is destroyed before the map, reader, milestones and curves declared above it. Events
    // it publishes then find them alive, but this flag keeps them out of the finished results and
    // the closed log.
    playing = false;
    // Measured here so that writing the files and the report does not count; the start of the game
    // does.
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    report.gameSeconds = sim.gameSeconds();
    report.frames = sim.frames();
    ReadMapIntoReport(report, map);
    report.violations = checker.violations();
    // Joins the checker's own findings, so a map that went away is enough to make the exit status
    // 1.
    if (mapGone)
        report.violations.push_back(
            {sim.frames(), sim.gameSeconds(), "map_scene_gone", "the map scene was unloaded during play"});

    // Copied once: a warning logged after this point is still printed but not part of the report.
    report.logWarnings = log.warnings;
    report.logErrors = log.errors;

    // Closed before any report is printed, so a log that could not be completed ends the run with
    // status 2 and no report.
    if (logging && !eventLog.Close()) {
        std::fprintf(err, "parcel-city-sim: %s\n", eventLog.error().c_str());
        return kBadInput;
    }

    // A sweep's child writes its milestones as a field of their own below, so they are left out of
    // its report.
    if (!options.record)
        report.milestones = &milestones;
    if (!options.curvesPath.empty())
        if (const std::string why = PacingFiles::Write(options.curvesPath, curves.ToCsv()); !why.empty()) {
            std::fprintf(err, "parcel-city-sim: %s\n", why.c_str());
            return kBadInput;
        }

    if (options.record) {
        // What a sweep collects from each of its children.
        nlohmann::ordered_json record;
        // Parsed back so that the report nests as an object; added as text it would become one
        // escaped string.
        record["report"] = nlohmann::ordered_json::parse(report.ToJson());
        record["milestones"] = milestones.ToJson();
        record["curves"] = curves.ToJson();
        // An indent of -1 keeps the record on one line. The replace handler substitutes invalid
        // UTF-8, on which the default handler would throw.
        std::fprintf(out, "%s\n",
                     record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    } else if (options.json) {
        std::fprintf(out, "%s\n", report.ToJson().c_str());
    } else {
        char speed[160];
        // Keeps a wall time of 0 from being divided by. As an example, 3600 game seconds in 2 s of
        // wall time show as 1800x, and their 216000 frames as 108000 per second.
        const double wall = report.wallSeconds > 0.0 ? report.wallSeconds : 1e-9;
        std::snprintf(speed, sizeof speed, "wall time: %.2f s (%.0fx real time, %.0f frames per second)",
                      report.wallSeconds, report.gameSeconds / wall,
                      static_cast<double>(report.frames) / wall);
        char memory[160];
        std::snprintf(memory, sizeof memory, "peak memory: %.1f MB; live components at most %zu",
                      static_cast<double>(PeakRssKb()) / 1024.0, checker.peakComponents());
        std::vector<std::string> extra = {speed, memory};
        AddLogLine(report, extra);
        if (checker.violatingFrames() > 0)
            extra.push_back(std::to_string(checker.violatingFrames()) + " frames broke a check");
        std::fputs(report.ToText(PlayerName(options.player), extra).c_str(), out);
    }
    // Buffered output may fail only when it is flushed, so this comes before the status is chosen.
    // A lost report gives 2 even when a check failed, as a script could not read the findings.
    if (!FlushReport(out, err))
        return kBadInput;
    return report.violations.empty() ? kOk : kViolation;
}

}  // namespace Sim
