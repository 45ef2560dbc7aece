/*
 * Turns the command-line words into an AppOptions value, or into none plus one message in error.
 * Parse first reads each word in a loop and checks its value by itself, then refuses options that
 * do not go together, with a replay judged by its own stricter list. It stops at the first
 * mistake, so error names one problem at a time. StepsFor is used afterwards, to turn the accepted
 * seconds into the fixed steps that a scripted run counts.
 */
#include "app/AppOptions.h"

#include <cmath>

#include "engine/Platform/CommandLine.h"

namespace App {

namespace {
// Both ends of the range pass: 0 and 86400 are accepted, 86401 is not. A refused text leaves out
// as it was.
bool ParseSeconds(const std::string& text, double& out) {
    const std::optional<double> v = Engine::CommandLine::Number(text);
    if (!v || *v < 0.0 || *v > AppOptions::kMaxSeconds)
        return false;
    out = *v;
    return true;
}

// Splits at the first lower-case x: in "1000x600" it stands at 4, so the sides are read from
// "1000" and "600". width and height are written only after both sides have passed, so a refused
// text changes neither.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const std::optional<uint32_t> w = Engine::CommandLine::WholeNumber(text.substr(0, x));
    // For "1000x" the start equals the length of the text, which substr allows: it gives an empty
    // string and does not throw.
    const std::optional<uint32_t> h = Engine::CommandLine::WholeNumber(text.substr(x + 1));
    for (const auto& side : {w, h})
        if (!side || *side < static_cast<uint32_t>(AppOptions::kMinWindowSide) ||
            *side > static_cast<uint32_t>(AppOptions::kMaxWindowSide))
            return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}
}  // namespace

// Rounds to the nearest step: 4 s gives 240, and 0.01 s is 0.6 of a step and gives 1.
int64_t AppOptions::StepsFor(double seconds) {
    // Must come before llround, which has no defined result for NaN or infinity.
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return 0;
    // The cap bounds the result at 86400 * 60 = 5184000 steps, also for callers whose seconds did
    // not come through Parse.
    if (seconds > kMaxSeconds)
        seconds = kMaxSeconds;
    return static_cast<int64_t>(std::llround(seconds / kStep));
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    // Remember that an option was typed, since its value cannot tell: --at 0, --speed 1 and
    // --window 540x960 equal the defaults.
    bool atGiven = false, seedGiven = false, windowGiven = false, speedGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the option and moves i onto it, so the loop does not read it as an
        // option. It takes that word even when it starts with dashes. A null answer means error is
        // already set. The reference a was bound before i moved, so messages still name the
        // option.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a mistake elsewhere on the line still answers none.
            o.help = true;
        } else if (a == "--gallery") {
            o.gallery = true;
        } else if (a == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v)
                return std::nullopt;
            // An empty path is how screenshot() tells that the option was not given, so an empty
            // name has to be refused here.
            if (v->empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            o.screenshotPath = *v;
        } else if (a == "--at") {
            const std::string* v = value("a number of seconds");
            if (!v)
                return std::nullopt;
            if (!ParseSeconds(*v, o.screenshotAt)) {
                // The 86400 is kMaxSeconds written out, as it is for --headless and --tap; change
                // them together.
                error = "--at: \"" + *v + "\" is not a number of seconds from 0 to 86400";
                return std::nullopt;
            }
            atGiven = true;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v)
                return std::nullopt;
            // Stays optional because 0 is a valid seed; GameProgram draws a fresh one only when
            // this holds none.
            o.seed = Engine::CommandLine::WholeNumber(*v);
            if (!o.seed) {
                error = "--seed: \"" + *v + "\" is not a whole number from 0 to 4294967295";
                return std::nullopt;
            }
            seedGiven = true;
        } else if (a == "--window") {
            const std::string* v = value("a size such as 1000x600");
            if (!v)
                return std::nullopt;
            if (!ParseWindowSize(*v, o.windowWidth, o.windowHeight)) {
                error = "--window: \"" + *v + "\" is not WIDTHxHEIGHT with each side from " +
                        std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide);
                return std::nullopt;
            }
            windowGiven = true;
        } else if (a == "--headless") {
            const std::string* v = value("a number of seconds");
            if (!v)
                return std::nullopt;
            double s = 0.0;
            if (!ParseSeconds(*v, s)) {
                error = "--headless: \"" + *v + "\" is not a number of seconds from 0 to 86400";
                return std::nullopt;
            }
            // Having a value is what makes the run headless, so --headless 0 counts as given.
            o.headlessSeconds = s;
        } else if (a == "--tap") {
            const std::string* v = value("NAME@SECONDS");
            if (!v)
                return std::nullopt;
            // Searches from the end so that a name may hold an @ itself: "A@B@4" taps "A@B" at 4
            // s.
            const size_t at = v->rfind('@');
            Tap tap;
            // The npos test has to come first: npos + 1 wraps to 0, and the whole text would be
            // read as seconds. A position of 0 means the name is empty.
            if (at == std::string::npos || at == 0 || !ParseSeconds(v->substr(at + 1), tap.at)) {
                error = "--tap: \"" + *v + "\" is not NAME@SECONDS (an object name, @, 0 to 86400 seconds)";
                return std::nullopt;
            }
            tap.object = v->substr(0, at);
            o.taps.push_back(std::move(tap));
        } else if (a == "--record" || a == "--events" || a == "--replay") {
            const std::string* v = value("a file name");
            if (!v)
                return std::nullopt;
            if (v->empty()) {
                error = a + " needs a file name";
                return std::nullopt;
            }
            (a == "--record" ? o.recordPath : a == "--events" ? o.eventsPath : o.replayPath) = *v;
        } else if (a == "--speed") {
            const std::string* v = value("a number");
            if (!v)
                return std::nullopt;
            const std::optional<double> speed = Engine::CommandLine::Number(*v);
            // The negated >= also refuses NaN, for which every ordering comparison is false.
            if (!speed || !(*speed >= kMinSpeed) || *speed > kMaxSpeed) {
                error = "--speed: \"" + *v + "\" is not a number from 0.1 to 100";
                return std::nullopt;
            }
            o.speed = *speed;
            speedGiven = true;
        } else if (a == "--force") {
            o.force = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Tested before the replay branch, which accepts --events and returns without reaching the
    // checks further down.
    if (o.replaying() && Engine::CommandLine::SameFile(o.replayPath, o.eventsPath)) {
        error = "--events would write over the session --replay plays: give it another file";
        return std::nullopt;
    }
    if (o.replaying()) {
        // The recording holds the seed, the window, the input and every step.
        if (seedGiven || windowGiven || !o.taps.empty() || o.gallery || !o.recordPath.empty() ||
            o.headlessSeconds) {
            error =
                "--replay plays the recorded session as it was: it takes no --seed, --window, --tap, "
                "--gallery, "
                "--record or --headless (parcel-city-sim --replay plays it headless)";
            return std::nullopt;
        }
        // Repeated from the checks below because this branch returns before them.
        if (atGiven && !o.screenshot()) {
            error = "--at goes with --screenshot FILE";
            return std::nullopt;
        }
        return o;
    }
    // No replay was asked for from here on. When both options were typed the message names
    // --speed.
    if (speedGiven || o.force) {
        error = std::string(speedGiven ? "--speed" : "--force") + " goes with --replay FILE";
        return std::nullopt;
    }
    // GameProgram::Run starts the recording and the event log only where it boots the game, which
    // the gallery does not do.
    if (o.gallery && (!o.recordPath.empty() || !o.eventsPath.empty())) {
        error = "--record and --events go with the game, not the --gallery";
        return std::nullopt;
    }
    if (!o.recordPath.empty() && Engine::CommandLine::SameFile(o.recordPath, o.eventsPath)) {
        error = "--record and --events need two different files";
        return std::nullopt;
    }
    if (atGiven && !o.screenshot()) {
        error = "--at goes with --screenshot FILE";
        return std::nullopt;
    }
    if (!o.taps.empty() && !o.screenshot() && !o.headlessSeconds) {
        error = "--tap goes with --screenshot FILE or --headless SECONDS (in a window, tap yourself)";
        return std::nullopt;
    }
    // Each of the two sets the length of the run, so only one can be followed.
    if (o.screenshot() && o.headlessSeconds) {
        error =
            "--screenshot and --headless do not go together (a screenshot already runs without a display "
            "under SDL_VIDEODRIVER=dummy)";
        return std::nullopt;
    }
    return o;
}

// The sizes and ranges in this text are typed by hand; keep them in step with the defaults and
// limits in the header.
const char* AppOptions::Usage() {
    return "Usage: parcel-city [options]\n"
           "  --screenshot FILE   write the frame at --at seconds of game time as a PNG, then exit\n"
           "  --at SECONDS        game time of the screenshot (default 0, the first frame)\n"
           "  --gallery           show the developer gallery of every drawing primitive\n"
           "  --seed N            seed the game's random source (0 to 4294967295)\n"
           "  --headless SECONDS  no window, no sound: run that much game time as fast as possible\n"
           "  --window WxH        the window's size (default 540x960, portrait), e.g. 1000x600\n"
           "  --tap NAME@SECONDS  tap the UI object NAME at that game time (repeatable), e.g.\n"
           "                      --tap PlayButton@4 to close the world map in a screenshot run\n"
           "  --record FILE       keep this session in FILE so it can be played again, e.g. for a bug\n"
           "                      report (parcel-city-sim --replay FILE plays it headless)\n"
           "  --events FILE       write the city's event log to FILE, as parcel-city-sim --events does\n"
           "  --replay FILE       play a recorded session in the window (your input is ignored; close\n"
           "                      the window to stop); with --events FILE, --force\n"
           "  --speed N           play the replay N times faster than it was recorded (0.1 to 100)\n"
           "                      (with --screenshot FILE --at SECONDS: the replayed moment as a PNG)\n"
           "  --force             replay a session recorded with other content\n"
           "  --help              this text\n";
}

}  // namespace App
