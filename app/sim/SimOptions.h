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
struct SimOptions {
    enum class Player { Auto, None, Tapper };

    uint32_t seed = 0;
    double minutes = 0.0;
    Player player = Player::Auto;
    bool json = false;
    double step = 1.0 / 60.0;
    std::string eventsPath;   // empty: no event log
    std::string contentRoot;  // empty: the shipped content
    bool help = false;

    // The largest frame step taken: beyond it "a frame" stops meaning anything for the game.
    static constexpr double kMaxStep = 10.0;
    // A week of game time.
    static constexpr double kMaxMinutes = 7.0 * 24.0 * 60.0;

    // The options, or none with `error` set to a message for the user.
    static std::optional<SimOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace Sim
