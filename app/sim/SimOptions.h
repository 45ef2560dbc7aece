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
