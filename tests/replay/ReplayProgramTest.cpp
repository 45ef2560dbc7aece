// The replay's command lines: a recording made by the game program replays headless and in a
// window to the same log; a file that is cut, corrupt, newer or made with other content is
// refused with exit status 2 before anything plays, unless --force is given for the content.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameProgram.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimProgram.h"
#include "engine/Replay/SessionReader.h"
#include "engine/Replay/SessionWriter.h"

namespace {

namespace fs = std::filesystem;

// Binary, so that logs and recordings come back unchanged. A missing file gives an empty string,
// which is why the log is searched for a known entry before it is compared.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the next statement can already open the file and find all the bytes.
void Spill(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Ran {
    int status;
    std::string out, err;
};

// Runs the simulator in this process and collects what it wrote. The function shares its name with
// a namespace, but a name before :: is looked up among namespaces and types only, so
// Sim::SimProgram still finds the namespace.
Ran Sim(std::vector<std::string> args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Ran r{Sim::SimProgram::Run(args, out, err), {}, {}};
    for (auto [f, text] : {std::pair{out, &r.out}, std::pair{err, &r.err}}) {
        std::rewind(f);
        char buffer[4096];
        // Reads up to 4096 bytes at a time until nothing is left, so output of any length is kept
        // whole.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            text->append(buffer, n);
        std::fclose(f);
    }
    return r;
}

// One scripted game is recorded for the whole suite and shared by its tests. They must leave that
// recording as it is; those that need a different file write a changed copy under another name.
class ReplayProgram : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = fs::path(::testing::TempDir()) / ("parcel-replay-program-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        // A first start through the consent page into the city, with scripted taps.
        std::string error;
        // Each tap is a name and a moment in seconds. The order matters: the consent is ticked at
        // 5.8 before the first play button is pressed at 6.2 and the next at 8. The 40 seconds set
        // the 2400 frames that the replay is expected to report.
        auto options = App::AppOptions::Parse(
            {"--headless", "40", "--seed", "9", "--tap", "Consent@5.8", "--tap", "PlayButton@6.2", "--tap",
             "PlayButton@8", "--record", (dir / "game.pcsession").string(), "--events",
             (dir / "game.log").string()},
            error);
        ASSERT_TRUE(options) << error;
        ASSERT_EQ(App::GameProgram::Run(*options), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    static fs::path dir;
    // Not static, unlike `dir`: it is built anew for each test, after SetUpTestSuite has given
    // `dir` its value. A static member would be initialised while `dir` was still empty.
    const fs::path recording = dir / "game.pcsession";
};
fs::path ReplayProgram::dir;

TEST_F(ReplayProgram, TheGamesRecordingReplaysHeadlessAndInAWindowToTheSameLog) {
    const std::string game = Slurp(dir / "game.log");
    // Proves that the log has content from the city, so that the comparisons below cannot succeed
    // on two empty files.
    ASSERT_NE(game.find(" TaskCreated "), std::string::npos) << "the scripted run never reached the city";

    const Ran headless = Sim({"--replay", recording.string(), "--events", (dir / "sim.log").string()});
    EXPECT_EQ(headless.status, 0) << headless.out << headless.err;
    // 2400 frames are the 40 recorded seconds at 60 frames a second.
    EXPECT_NE(headless.out.find("replay: the same as the recorded game (2400 frames"), std::string::npos)
        << headless.out;
    EXPECT_EQ(Slurp(dir / "sim.log"), game);

    std::string error;
    // The speed shortens the wait and must not change the play: the log has to match the one
    // recorded at normal pace.
    auto window = App::AppOptions::Parse(
        {"--replay", recording.string(), "--speed", "100", "--events", (dir / "window.log").string()}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(App::GameProgram::Run(*window), 0);
    EXPECT_EQ(Slurp(dir / "window.log"), game);

    // The moment of a bug as a picture; a moment after the recording's end is none.
    auto shot = App::AppOptions::Parse(
        {"--replay", recording.string(), "--screenshot", (dir / "moment.png").string(), "--at", "20"}, error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(App::GameProgram::Run(*shot), 0);
    // A lower bound on the size, to catch an empty or nearly empty picture without fixing its
    // exact bytes.
    EXPECT_GT(fs::file_size(dir / "moment.png"), 10000u);
    auto late = App::AppOptions::Parse(
        {"--replay", recording.string(), "--screenshot", (dir / "late.png").string(), "--at", "41"}, error);
    ASSERT_TRUE(late) << error;
    // The file itself is good, so this is status 1, a run that failed, and not the 2 of a refused
    // recording. No picture may be left behind.
    EXPECT_EQ(App::GameProgram::Run(*late), 1);
    EXPECT_FALSE(fs::exists(dir / "late.png"));
}

TEST_F(ReplayProgram, BrokenOrForeignRecordingsAreRefusedBeforeAnythingPlays) {
    const std::string bytes = Slurp(recording);
    // Makes sure that the fixed offsets and the cut below lie inside the file.
    ASSERT_GT(bytes.size(), 40u);
    std::string newer = bytes;
    // Byte 8 holds the format version; the expected message names both that offset and the value
    // 7.
    newer[8] = 7;
    std::string otherContent = bytes;
    // XOR with a nonzero value changes the byte whatever it held, so the fingerprint is sure to
    // differ.
    otherContent[11] ^= 0x5A;  // the fingerprint's first byte (after the magic, version and seed 9)
    std::string badTag = bytes;
    // Expected to be read as a record's kind, so the middle of the file has to be where a record
    // begins. A change to the scripted game can move the records and with them this spot.
    badTag[bytes.size() / 2] = 0x1C;
    struct Case {
        const char* name;
        std::string bytes;
        std::string says;
    };
    // Each text is a part of the expected message, starting after the file's name. Cutting 5 bytes
    // breaks the end record, so that the reader fails at the very end of an otherwise whole file.
    const std::vector<Case> cases = {
        {"cut", bytes.substr(0, bytes.size() - 5), ": the file ends in the middle of the end"},
        {"newer", newer, ": 8: recorded by a newer version of the game (format version 7;"},
        {"other content", otherContent, " was recorded with other content (fingerprint "},
        {"corrupt", badTag, ": a record of unknown kind 0x1C"},
        {"not a recording", "{\"FirstLogin\": 1}\n", ": 0: not a recorded session of this game"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "broken.pcsession";
        Spill(file, c.bytes);
        const Ran r = Sim({"--replay", file.string(), "--events", (dir / "broken.log").string()});
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_NE(r.err.find("parcel-city-sim: " + file.string()), std::string::npos)
            << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        // Empty output shows that the refusal came before any play, even for the cut file, whose
        // damage lies at its end.
        EXPECT_EQ(r.out, "") << c.name;

        // The window refuses the same file in the same words, before it opens.
        std::string error;
        auto window = App::AppOptions::Parse({"--replay", file.string(), "--speed", "100"}, error);
        ASSERT_TRUE(window) << error;
        // Only one capture of stderr can be open at a time, so each one is closed by
        // GetCapturedStderr before the loop comes round again.
        testing::internal::CaptureStderr();
        EXPECT_EQ(App::GameProgram::Run(*window), 2) << c.name;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("parcel-city: " + file.string()), std::string::npos) << c.name << ": " << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
    }
    const Ran missing = Sim({"--replay", (dir / "nothing-here").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;

    // --force plays it anyway, and says so.
    Spill(dir / "foreign.pcsession", otherContent);
    // Only the fingerprint was altered, so the play itself still agrees with the end record and
    // the status is 0. The notice goes to stderr.
    const Ran forced = Sim({"--replay", (dir / "foreign.pcsession").string(), "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(forced.err.find("replaying anyway (--force)"), std::string::npos) << forced.err;
}

// The game caps a frame at a third of a second, so a file's step of an hour is a third of a
// second of play: the window's moments follow the game's clock, not the file's numbers.
TEST_F(ReplayProgram, TheWindowsMomentsFollowTheStepsTheGameTook) {
    std::string error;
    auto recorded = Engine::Replay::SessionReader::Open(recording.string(), error);
    ASSERT_TRUE(recorded) << error;
    // The new file takes over the header of a real recording, so its version and fingerprint are
    // accepted and only the frames are new.
    Engine::Replay::SessionWriter writer(recorded->header());
    writer.Screen(540, 960, 160.0f);
    // 60 frames of 1/60 s bring the game's clock to 1.00 s; the long steps below each add a third
    // of a second.
    for (int i = 0; i < 60; ++i)
        writer.Frame(1.0f / 60.0f);
    for (int i = 0; i < 3; ++i)
        writer.Frame(3600.0f);  // 1.33, 1.67 and 2.00 s of game time
    const fs::path file = dir / "long-steps.pcsession";
    Spill(file, std::string(writer.bytes().begin(), writer.bytes().end()));

    auto shot = App::AppOptions::Parse(
        {"--replay", file.string(), "--screenshot", (dir / "long-steps.png").string(), "--at", "1.5"}, error);
    ASSERT_TRUE(shot) << error;
    testing::internal::CaptureStdout();
    EXPECT_EQ(App::GameProgram::Run(*shot), 0);
    const std::string wrote = testing::internal::GetCapturedStdout();
    // The picture is taken at the first frame whose clock has reached 1.5 s. Frame 61 stands at
    // 1.33, so it is frame 62, at 1.67. By the file's own numbers, frame 61 would already have
    // passed the moment.
    EXPECT_NE(wrote.find("(frame 62 of the recording, 1.67 s of game time)"), std::string::npos) << wrote;

    auto late = App::AppOptions::Parse(
        {"--replay", file.string(), "--screenshot", (dir / "late.png").string(), "--at", "2.5"}, error);
    ASSERT_TRUE(late) << error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(App::GameProgram::Run(*late), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    // 60 short and 3 capped frames come to 1.00 + 3 × 0.33 = 2.00 s, so 2.5 is never reached,
    // although the steps in the file add up to hours.
    EXPECT_NE(said.find("the recording ends at 2.00 s, before --at 2.50"), std::string::npos) << said;
}

TEST_F(ReplayProgram, ARecordingThatCannotBeWrittenStopsTheGameBeforeItStarts) {
    std::string error;
    auto options = App::AppOptions::Parse(
        {"--headless", "1", "--record", (dir / "no-such-folder" / "x.pcsession").string()}, error);
    // The options are valid as text; the folder that does not exist is noticed when the program
    // runs.
    ASSERT_TRUE(options) << error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(App::GameProgram::Run(*options), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("parcel-city: cannot write the recording "), std::string::npos) << said;
}

// The end record says what the recorded game came to; a replay that comes to anything else
// says so and fails.
TEST_F(ReplayProgram, AReplayThatGoesAnotherWaySaysSoAndFails) {
    std::string bytes = Slurp(recording);
    // Flipping one bit leaves a file that can still be read to its end. It is therefore played and
    // compared, giving status 1 and a verdict on stdout, where a file that cannot be read gives 2.
    bytes[bytes.size() - 1] ^= 0x01;  // the event digest's last byte
    Spill(dir / "other-end.pcsession", bytes);
    const Ran r = Sim({"--replay", (dir / "other-end.pcsession").string(), "--json"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("\"same\":false"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("went another way than the recorded game"), std::string::npos) << r.out;
}

// Nothing is played here, just parsed, so names such as "a" need not exist. The game and the
// simulator have separate parsers, and the rules they share are checked on both.
TEST(ReplayOptions, ReplaysTakeOnlyWhatTheRecordingDoesNotHold) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> game = {
        {{"--replay", "a", "--seed", "3"}, "--replay plays the recorded session as it was"},
        {{"--replay", "a", "--tap", "PlayButton@6"}, "--replay plays the recorded session as it was"},
        {{"--replay", "a", "--events", "a"}, "--events would write over the session --replay plays"},
        {{"--speed", "2"}, "--speed goes with --replay FILE"},
        {{"--replay", "a", "--speed", "0"}, "--speed: \"0\" is not a number from 0.1 to 100"},
        {{"--replay", "a", "--speed", "1000"}, "--speed: \"1000\" is not a number from 0.1 to 100"},
        {{"--record", "a", "--events", "a"}, "--record and --events need two different files"},
        {{"--record", ""}, "--record needs a file name"},
        {{"--gallery", "--record", "a"}, "--record and --events go with the game, not the --gallery"},
    };
    // The parser must both refuse the line and give the reason; the text is searched for as a part
    // of the message.
    for (const Case& c : game) {
        std::string error;
        EXPECT_FALSE(App::AppOptions::Parse(c.args, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    const std::vector<Case> sim = {
        {{"--replay", "a", "--minutes", "3"}, "--replay plays the recorded session as it was"},
        {{"--replay", "a", "--tapper"}, "--replay plays the recorded session as it was"},
        {{"--replay", "a", "--events", "a"}, "--events would write over the session --replay plays"},
        {{"--seed", "1", "--minutes", "1", "--force"}, "--force goes with --replay FILE"},
    };
    for (const Case& c : sim) {
        std::string error;
        EXPECT_FALSE(Sim::SimOptions::Parse(c.args, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // Another name of the same file is the same file: the log would still write over it.
    const fs::path real = fs::path(::testing::TempDir()) / ("parcel-same-file-" + std::to_string(::getpid()));
    // Written first so that both names below lead to an existing file.
    Spill(real, "a player's session");
    // Adds a "." folder to the path: the text differs from `real`, but the file is the same, so
    // comparing the two names as strings would miss it.
    const std::string alias = (real.parent_path() / "." / real.filename()).string();
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--replay", real.string(), "--events", alias},
                                               {"--record", real.string(), "--events", alias}}) {
        std::string error;
        EXPECT_FALSE(App::AppOptions::Parse(args, error)) << args[0];
        EXPECT_NE(error.find("--events"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Sim::SimOptions::Parse({"--replay", real.string(), "--events", alias}, error));
    EXPECT_NE(error.find("--events would write over the session --replay plays"), std::string::npos) << error;
    // The refusal must come before the log is opened for writing, which would have emptied the
    // file.
    EXPECT_EQ(Slurp(real), "a player's session");
    fs::remove(real);

    // A combination that must pass: speed, force and a log under another name can all go with a
    // replay.
    auto ok = App::AppOptions::Parse({"--replay", "a", "--speed", "4", "--force", "--events", "b"}, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->speed, 4.0);
    EXPECT_TRUE(ok->force);
}

}  // namespace
