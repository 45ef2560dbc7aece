/*
 * Replays one recorded session in a fresh runtime and judges whether it went as the recording
 * says. Run first passes the file, the content and the event log through a series of gates, then
 * plays frame by frame with the map checks running beside it. Events flow through one
 * SessionEvents object, which feeds the report by its observer and supplies the count and digest
 * for the verdict. Results are collected in a SimReport that outlives the runtime, because tearing
 * the game down can still log and raise events.
 */
#include "app/sim/ReplayRun.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/sim/InvariantChecker.h"
#include "app/sim/MapProbe.h"
#include "app/sim/RunShared.h"
#include "app/sim/SessionGame.h"
#include "app/sim/SimReport.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Input/InputSystem.h"
#include "engine/Log/Log.h"
#include "engine/Render/Screen.h"
#include "engine/Replay/ContentFingerprint.h"
#include "engine/Replay/SessionPlayer.h"
#include "engine/Replay/SessionReader.h"
#include "engine/Resources/Resources.h"
#include "engine/Scenes/SceneManager.h"
#include "engine/Storage/MemoryKeyValueStore.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/UISystem.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Scene/SceneTypes.h"

namespace Sim {

namespace {

constexpr int kReplayOk = 0;
// Also the status of a replay that matched its recording but broke an invariant.
constexpr int kReplayDiffers = 1;
// Also returned after playing, when the event log or the report can't be written out.
constexpr int kReplayRefused = 2;
// The game caps a frame's step at this (the SDL backend's setting); a replay must too.
constexpr float kGameMaxStep = 1.0f / 3.0f;

// The map scene the checks look at, made afresh whenever the game loads a new one.
struct ReplayWatch {
    // Not owned; compared with the active scene to notice that a new map has been loaded.
    Engine::Scene* scene = nullptr;
    std::unique_ptr<MapProbe> map;
    std::unique_ptr<InvariantChecker> checker;
    // A new map scene gets a new checker, so the old one's findings are copied here before it is
    // replaced.
    std::vector<InvariantChecker::Violation> earlier;  // from map scenes before this one
    int64_t firstMapFrame = 0;
};

}  // namespace

// The order of the gates matters: the content root must be set before the fingerprint is taken,
// and the recording scanned before its first screen and its end are used.
int ReplayRun::Run(const SimOptions& options, std::FILE* out, std::FILE* err) {
    using Engine::Replay::SessionReader;
    const std::string& path = options.replayPath;
    std::string error;
    std::optional<SessionReader> reader = SessionReader::Open(path, error);
    if (!reader) {
        std::fprintf(err, "parcel-city-sim: %s\n", error.c_str());
        return kReplayRefused;
    }
    // A broken file is refused before anything plays.
    SessionReader::Summary summary;
    // More than a check: the summary filled here later supplies the screen to start with and the
    // recorded end to compare against.
    if (!SessionReader::Scan(*reader, summary, error)) {
        std::fprintf(err, "parcel-city-sim: %s: %s\n", path.c_str(), error.c_str());
        return kReplayRefused;
    }
    // A copy, since the reader is moved into the player below while the seed, label and version
    // are still needed for the start and the report.
    const Engine::Replay::SessionHeader header = reader->header();

    if (!options.contentRoot.empty()) {
        // With an error code the test doesn't throw; a path that can't be examined counts as not a
        // folder.
        std::error_code ec;
        if (!std::filesystem::is_directory(options.contentRoot, ec)) {
            std::fprintf(err, "parcel-city-sim: --content %s is not a folder\n", options.contentRoot.c_str());
            return kReplayRefused;
        }
        Engine::Resources::SetContentRoot(options.contentRoot);
    }
    const std::optional<uint64_t> fingerprint =
        Engine::Replay::ContentFingerprint::Of(Engine::Resources::contentRoot(), error);
    if (!fingerprint) {
        std::fprintf(err, "parcel-city-sim: %s\n", error.c_str());
        return kReplayRefused;
    }
    // --force turns this refusal into a warning and nothing more: the verdict is still worked out,
    // and a replay that goes another way still ends with status 1.
    if (*fingerprint != header.contentFingerprint) {
        const std::string what = path + " was recorded with other content (fingerprint " +
                                 Engine::Replay::ContentFingerprint::Hex(header.contentFingerprint) +
                                 "; this content is " +
                                 Engine::Replay::ContentFingerprint::Hex(*fingerprint) + ")";
        if (!options.force) {
            std::fprintf(
                err,
                "parcel-city-sim: %s, so its replay would go another way; replay it with the content "
                "it was recorded with, or give --force to replay it anyway\n",
                what.c_str());
            return kReplayRefused;
        }
        std::fprintf(err, "parcel-city-sim: %s; replaying anyway (--force)\n", what.c_str());
    }

    SessionEvents events;
    // Without a path no file is opened, yet the verdict below still uses this object's event count
    // and digest.
    if (!options.eventsPath.empty() && !events.Open(options.eventsPath)) {
        std::fprintf(err, "parcel-city-sim: %s\n", events.error().c_str());
        return kReplayRefused;
    }

    CountingLog log(err);
    const auto wallStart = std::chrono::steady_clock::now();
    SimReport report;
    report.seed = header.seed;
    // The observer holds a reference to the report, which therefore has to exist for as long as
    // the game can raise events.
    events.SetObserver([&](int64_t, std::string_view name, const Olvan::Core::Events::EventArgs*) {
        CountReportEvent(report, name);
    });

    ReplayWatch watch;
    {
        // The store outlives the runtime: the game's objects may still reach it while they go.
        Engine::MemoryKeyValueStore store;
        // Held by pointer so that it can be destroyed at a chosen point, before the counters and
        // the report are read.
        auto runtime = std::make_unique<Engine::Runtime>();
        // As the game's backend starts: the input and UI systems in its order, its step cap and
        // the screen it had.
        runtime->Get<Engine::InputSystem>();
        runtime->Get<Engine::UISystem>();
        runtime->Get<Engine::EventSystem>();
        runtime->loop().SetMaxStep(kGameMaxStep);
        // In this record `id` carries the width and `amount` the dpi. Both are set before the game
        // starts, so its first layout sees the recorded screen.
        if (summary.hasScreen) {
            Engine::Screen::SetSize(summary.firstScreen.id, summary.firstScreen.height);
            Engine::Screen::SetDpi(summary.firstScreen.amount);
        }
        StartRecordedGame(*runtime, header, store, events);

        Engine::Replay::SessionPlayer player(*runtime, std::move(*reader));
        auto& scenes = runtime->Get<Engine::SceneManager>();
        while (player.PlayFrame()) {
            Engine::Scene* active = scenes.activeScene();
            const bool onMap =
                active && active->buildIndex() == static_cast<int>(Olvan::Core::SceneTypes::MAIN);
            // Runs once per newly loaded map, not once per frame. A spell in another scene leaves
            // the watch as it is, so returning to the same map scene goes on with the same
            // checker.
            if (onMap && active != watch.scene) {
                if (watch.checker)
                    for (const auto& v : watch.checker->violations())
                        watch.earlier.push_back(v);
                watch.scene = active;
                watch.map = std::make_unique<MapProbe>();
                if (DI::Container* container = scenes.activeContainer())
                    watch.map->Attach(*container, *active);
                watch.checker = std::make_unique<InvariantChecker>();
                // The baseline has to be taken before this checker's first Check, which follows in
                // the same frame.
                watch.checker->SetBaseline(*runtime);
                if (watch.firstMapFrame == 0)
                    watch.firstMapFrame = player.frames();
            }
            if (onMap && watch.checker)
                watch.checker->Check(*watch.map, *runtime, player.frames(), Engine::Time::time());
        }
        report.frames = player.frames();
        report.gameSeconds = Engine::Time::time();
        // The probe is attached to its own scene, so it is read only while that scene is still the
        // active one. A session that ends elsewhere leaves the map figures out of the report.
        if (watch.map && scenes.activeScene() == watch.scene)
            ReadMapIntoReport(report, *watch.map);
        // Findings of earlier maps come first, then those of the last checker, which were not
        // copied over.
        report.violations = watch.earlier;
        if (watch.checker)
            for (const auto& v : watch.checker->violations())
                report.violations.push_back(v);
        // The game's objects go while the log still counts and the observer still exists.
        runtime.reset();
    }
    // Taken after the block, so the time includes starting the game and tearing it down.
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    report.logWarnings = log.warnings;
    report.logErrors = log.errors;

    // Closed after the runtime is gone, so that events raised during teardown are in the log
    // before the comparison.
    if (!options.eventsPath.empty() && !events.Close()) {
        std::fprintf(err, "parcel-city-sim: %s\n", events.error().c_str());
        return kReplayRefused;
    }

    // Whether it came out as the recorded game did: the recording's end says how many frames
    // it played and what its event log came to.
    std::string verdict;
    // Stays true for a recording without an end: there is nothing to compare with, and violations
    // alone then decide the status.
    bool same = true;
    if (!summary.ended) {
        verdict =
            "the recording has no end (the game stopped without closing it): replayed to its last frame";
    } else if (summary.end.frames != report.frames || summary.end.events != events.count() ||
               summary.end.digest != events.digest()) {
        // The digest catches what the counts can't: 900 frames and 40 events on both sides with
        // different digests still differ, and the verdict then adds "(not the same ones)".
        same = false;
        verdict = "went another way than the recorded game: it played " + std::to_string(summary.end.frames) +
                  " frames with " + std::to_string(summary.end.events) + " events, the replay " +
                  std::to_string(report.frames) + " frames with " + std::to_string(events.count()) +
                  " events" + (summary.end.events == events.count() ? " (not the same ones)" : "");
    } else {
        verdict = "the same as the recorded game (" + std::to_string(report.frames) + " frames, " +
                  std::to_string(events.count()) + " events)";
    }

    if (options.json) {
        // Parsed back from the report's own JSON so that the replay block can be appended after
        // its usual keys.
        nlohmann::ordered_json json = nlohmann::ordered_json::parse(report.ToJson());
        json["replay"] = {{"file", path},
                          {"label", header.label},
                          {"version", header.version},
                          {"recorded_frames", summary.frames},
                          {"ended", summary.ended},
                          {"same", same},
                          {"events", events.count()},
                          {"verdict", verdict}};
        std::fprintf(out, "%s\n", json.dump().c_str());
    } else {
        char speed[160];
        const double wall = report.wallSeconds > 0.0 ? report.wallSeconds : 1e-9;
        std::snprintf(speed, sizeof speed, "wall time: %.2f s (%.0fx real time)", report.wallSeconds,
                      report.gameSeconds / wall);
        std::vector<std::string> extra = {"replay: " + verdict, speed};
        AddLogLine(report, extra);
        std::fputs(report.ToText("replay of " + path + " (" + header.label + ")", extra).c_str(), out);
    }
    // Comes before the other statuses, so a report that failed to reach its output is not passed
    // off as a result.
    if (!FlushReport(out, err))
        return kReplayRefused;
    if (!same)
        return kReplayDiffers;
    return report.violations.empty() ? kReplayOk : kReplayDiffers;
}

}  // namespace Sim
