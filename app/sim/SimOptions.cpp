#include "app/sim/SimOptions.h"

#include <cmath>

#include "engine/Platform/CommandLine.h"

namespace Sim {

std::string SimOptions::Usage() {
    return "usage: parcel-city-sim --seed N --minutes M [--autoplay | --no-autoplay | --tapper] [--json]\n"
           "                       [--step SECONDS] [--events FILE] [--content DIR]\n"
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
           "  --replay FILE    play a session the game recorded (parcel-city --record FILE) again,\n"
           "                   frame for frame, and report how it ended\n"
           "  --force          replay it even though it was recorded with other content\n"
           "Exit status: 0 when every check held, 1 when one failed (or a replay went another way than\n"
           "the recorded game), 2 on bad arguments, content or recording, or when the report cannot be\n"
           "written.\n";
}

std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    bool haveSeed = false, haveMinutes = false, haveStep = false;
    bool chosePlayer = false;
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
            o.minutes = Engine::CommandLine::Number(v).value_or(0.0);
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
    if (o.help)
        return o;
    if (!o.replayPath.empty() && o.replayPath == o.eventsPath) {
        error = "--events would write over the session --replay plays: give it another file";
        return std::nullopt;
    }
    if (!o.replayPath.empty()) {
        // The recording holds the seed, every frame's step and the player.
        if (haveSeed || haveMinutes || haveStep || chosePlayer) {
            error =
                "--replay plays the recorded session as it was: it takes no --seed, --minutes, --step, "
                "--autoplay, --no-autoplay or --tapper";
            return std::nullopt;
        }
        return o;
    }
    if (o.force) {
        error = "--force goes with --replay FILE";
        return std::nullopt;
    }
    if (!haveSeed || !haveMinutes) {
        error = !haveSeed ? "--seed N is required" : "--minutes M is required";
        return std::nullopt;
    }
    // Whole frames: a run too short for one frame would report nothing, and one of more
    // frames than a week at 60 a second would not end in any sensible time. Both bounds on
    // --step keep the count well within a 64-bit integer.
    const double frames = std::round(o.minutes * 60.0 / o.step);
    if (frames < 1.0) {
        error = "--minutes is shorter than one frame of --step";
        return std::nullopt;
    }
    if (frames > static_cast<double>(kMaxFrames)) {
        error = "--minutes at this --step is " + std::to_string(static_cast<int64_t>(frames)) +
                " frames, more than the " + std::to_string(kMaxFrames) +
                " a run may take (a week of game time at 60 frames a second)";
        return std::nullopt;
    }
    return o;
}

}  // namespace Sim
