#include "app/sim/SimOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace Sim {

namespace {

bool ParseUnsigned(const std::string& text, uint32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// A plain decimal number: strtod alone would also take "nan", "inf" and hex floats.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty() || text.size() > 32)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

std::string SimOptions::Usage() {
    return "usage: parcel-city-sim --seed N --minutes M [--autoplay | --no-autoplay | --tapper] [--json]\n"
           "                       [--step SECONDS] [--events FILE] [--content DIR]\n"
           "  --seed N         the game's random seed (0 to 4294967295)\n"
           "  --minutes M      game minutes to play after the world map is closed\n"
           "  --autoplay       a sensible player taps tips and buys upgrades and districts (default)\n"
           "  --no-autoplay    nobody plays: the orders run on their own\n"
           "  --tapper         a random finger taps, drags and presses the debug keys\n"
           "  --json           print the report as one JSON object\n"
           "  --step SECONDS   game seconds per frame (default 1/60, at most 10)\n"
           "  --events FILE    write every event of the map scene's bus to FILE\n"
           "  --content DIR    play the content in DIR instead of the shipped content\n"
           "Exit status: 0 when every check held, 1 when one failed, 2 on bad arguments or content.\n";
}

std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    bool haveSeed = false, haveMinutes = false;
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
            if (!ParseUnsigned(v, o.seed)) {
                error = "--seed must be a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
            haveSeed = true;
        } else if (a == "--minutes") {
            if (!value(v))
                return std::nullopt;
            if (!ParseNumber(v, o.minutes) || !(o.minutes > 0.0) || o.minutes > kMaxMinutes) {
                error = "--minutes must be a number of game minutes above 0 and at most " +
                        std::to_string(static_cast<int>(kMaxMinutes)) + ", not '" + v + "'";
                return std::nullopt;
            }
            haveMinutes = true;
        } else if (a == "--step") {
            if (!value(v))
                return std::nullopt;
            double step = 0.0;
            if (!ParseNumber(v, step) || !(step > 0.0) || step > kMaxStep ||
                !(static_cast<float>(step) > 0.0f)) {
                error = "--step must be a number of seconds above 0 and at most 10, not '" + v + "'";
                return std::nullopt;
            }
            o.step = step;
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
    if (!haveSeed || !haveMinutes) {
        error = !haveSeed ? "--seed N is required" : "--minutes M is required";
        return std::nullopt;
    }
    // Whole frames: a run too short for one frame would report nothing.
    if (std::llround(o.minutes * 60.0 / o.step) < 1) {
        error = "--minutes is shorter than one frame of --step";
        return std::nullopt;
    }
    return o;
}

}  // namespace Sim
