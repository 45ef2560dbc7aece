#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Sim {

// The simulator's command line:
//
//     parcel-city-sim --seed N --minutes M [--autoplay | --no-autoplay | --tapper] [--json]
//                     [--step SECONDS] [--events FILE] [--content DIR]
//                     [--sample SECONDS] [--curves FILE] [--report FILE.html] [--data FILE.json]
//     parcel-city-sim --seeds A..B [--jobs N] [--compare DIR] ... (a sweep, one process a seed)
//     parcel-city-sim --replay FILE [--json] [--events FILE] [--content DIR] [--force]
struct SimOptions {
    enum class Player { Auto, None, Tapper };

    uint32_t seed = 0;
    double minutes = 0.0;
    Player player = Player::Auto;
    bool json = false;
    double step = 1.0 / 60.0;
    std::string eventsPath;   // empty: no event log
    std::string contentRoot;  // empty: the shipped content
    std::string replayPath;   // --replay FILE: play a recorded session instead
    bool force = false;       // --force: replay a session recorded with other content
    bool help = false;

    // A sweep: the seeds firstSeed..lastSeed, each played by a child process.
    bool sweep = false;
    uint32_t firstSeed = 0, lastSeed = 0;
    int jobs = 0;             // child processes at once; 0: one per core
    double sample = 60.0;     // game seconds between two rows of the curves
    std::string curvesPath;   // empty: no curves file
    std::string reportPath;   // empty: no picture
    std::string dataPath;     // empty: the report's data stays in memory
    std::string compareRoot;  // a second content, played with the same seeds, drawn beside the first
    // A child of a sweep: prints its report, milestones and curves as one JSON line.
    bool record = false;

    static constexpr uint32_t kMaxSweepSeeds = 10000;
    static constexpr int kMaxJobs = 256;
    static constexpr int64_t kMaxSamples = 100000;

    // Whether the run goes through child processes: a sweep, or a report or data file (each
    // content is played in a process of its own, as loaded content stays for a process's life).
    bool UsesChildren() const {
        return sweep || !reportPath.empty() || !dataPath.empty() || !compareRoot.empty();
    }
    uint32_t SeedCount() const { return sweep ? lastSeed - firstSeed + 1 : 1; }

    // The frame steps taken: beyond 10 s "a frame" stops meaning anything for the game, and a
    // step under a millisecond (a thousand frames a game second) tells nothing 1/60 does not.
    static constexpr double kMinStep = 0.001;
    static constexpr double kMaxStep = 10.0;
    // The most frames one run plays: a week of game time at 60 frames a second.
    static constexpr int64_t kMaxFrames = 7LL * 24 * 3600 * 60;
    // A week of game time.
    static constexpr double kMaxMinutes = 7.0 * 24.0 * 60.0;

    // The options, or none with `error` set to a message for the user.
    static std::optional<SimOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace Sim
