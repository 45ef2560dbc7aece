#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

// The game program's command line.
struct AppOptions {
    std::string screenshotPath;             // --screenshot FILE
    double screenshotAt = 0.0;              // --at SECONDS of game time
    bool gallery = false;                   // --gallery
    std::optional<uint32_t> seed;           // --seed N
    std::optional<double> headlessSeconds;  // --headless SECONDS
    // --window WxH: the window's size in points (the portrait 540x960 when not given).
    int windowWidth = 540;
    int windowHeight = 960;
    static constexpr int kMinWindowSide = 200;
    static constexpr int kMaxWindowSide = 8192;
    bool help = false;
    // --tap NAME@SECONDS (repeatable): taps the active UI object of that name at that game time, so
    // scripted screenshots and headless runs can get past the world map and into the city.
    struct Tap {
        std::string object;
        double at = 0.0;
    };
    std::vector<Tap> taps;  // in the order given

    // --record FILE: keeps the session (seed, saved data, every input and frame step) so it
    // can be played again; --events FILE writes the map scene's event log as the simulator
    // does; --replay FILE plays a recorded session in the window (live input ignored but
    // quitting) at --speed times real time; --force replays one recorded with other content.
    std::string recordPath;
    std::string eventsPath;
    std::string replayPath;
    double speed = 1.0;
    bool force = false;
    static constexpr double kMinSpeed = 0.1;
    static constexpr double kMaxSpeed = 100.0;
    bool replaying() const { return !replayPath.empty(); }

    bool screenshot() const { return !screenshotPath.empty(); }

    // Game seconds become whole fixed steps of 1/60 s; long runs are refused at parse time so
    // this never overflows.
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr double kMaxSeconds = 24.0 * 3600.0;
    static int64_t StepsFor(double seconds);

    // Parses argv (without the program name). On a mistake answers none and says why in
    // `error`.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace App
