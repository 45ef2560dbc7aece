// The recorded-session file: what goes in comes back exactly, and a cut, corrupt or newer
// file is refused with the offset of its problem, never read past it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Input/InputSystem.h"
#include "engine/Render/Screen.h"
#include "engine/Replay/ContentFingerprint.h"
#include "engine/Replay/SessionPlayer.h"
#include "engine/Replay/SessionReader.h"
#include "engine/Replay/SessionRecorder.h"
#include "engine/Replay/SessionWriter.h"

namespace {

using namespace Engine::Replay;
using Kind = SessionRecord::Kind;

SessionHeader SampleHeader() {
    SessionHeader h;
    // Above the largest signed 32-bit value, 2147483647, so a seed passed through a signed type
    // would show.
    h.seed = 4000000000u;
    h.contentFingerprint = 0x0123456789abcdefull;
    h.label = "desktop";
    // One value of each type the store test reads back; the text holds a line break and quotes,
    // which must come through unescaped.
    h.store = {{"FirstLogin", int32_t{-7}}, {"Volume", 0.25f}, {"Name", std::string("Ada\n\"x\"")}};
    return h;
}

// Every kind of record, with steps and positions that take each of the encodings.
std::vector<uint8_t> SampleFile(SessionWriter& w) {
    // The calls below make 20 records, and the read-back test finds them by position: the screen
    // at 0, five frames at 1 to 5, touches from 6, the end at 19. A record added in the middle
    // shifts all the indices after it.
    w.Screen(1080, 1920, 420.5f);
    w.Frame(1.0f / 60.0f);                          // no whole microsecond: the float itself
    w.Frame(1.0f / 60.0f);                          // the same again
    w.Frame(SessionWriter::StepFromMicros(16650));  // a few microseconds off
    w.Frame(SessionWriter::StepFromMicros(17000));  // some way off
    w.Frame(0.0f);                                  // far off
    // 200.0625 is 200 and one sixteenth, so both coordinates are whole sixteenths of a pixel.
    w.Touch(3, {100.5f, 200.0625f}, true);
    w.Touch(3, {0.1f, -50.0f}, true);  // 0.1 is no sixteenth of a pixel
    // The largest finger id accepted; one more is refused in the broken-file cases.
    w.Touch(2147483647, {1e6f, 2.0f}, false);
    w.Mouse({540.0f, 960.0f}, true);
    w.Mouse({541.0f, 959.0f}, false);
    w.Wheel(-1.5f);
    w.Key(Engine::KeyCode::Escape, true);
    w.Key(Engine::KeyCode::Escape, false);
    w.ReleaseAll();
    w.Background(true);
    w.Background(false);
    w.TapObject("Canvas/Loading/PlayButton");
    // A step after a run of input records, so the step before it has to be remembered across them.
    w.Frame(SessionWriter::StepFromMicros(33400));
    // The 6 agrees with the six frames above, but 42 is no count of the events written here: the
    // closing figures are stored and handed back as given.
    w.End(6, 42, 0xfeedfacecafebeefull);
    return w.bytes();
}

// Next returns false at the end record, at a clean cut and at a problem alike, so callers look at
// ok() and sawEnd() to tell them apart. Calling ReadHeader first is optional: several tests go
// straight to the records.
std::vector<SessionRecord> ReadAll(SessionReader& reader) {
    std::vector<SessionRecord> out;
    SessionRecord r;
    while (reader.Next(r))
        out.push_back(r);
    return out;
}

TEST(ReplaySessionFile, EverythingWrittenReadsBackExactly) {
    SessionWriter w(SampleHeader());
    // The writer puts the header into its bytes when constructed, so the records from SampleFile
    // follow it.
    SessionReader reader(SampleFile(w));
    ASSERT_TRUE(reader.ReadHeader()) << reader.problem();
    const SessionHeader& h = reader.header();
    EXPECT_EQ(h.version, Format::kVersion);
    EXPECT_EQ(h.seed, 4000000000u);
    EXPECT_EQ(h.contentFingerprint, 0x0123456789abcdefull);
    EXPECT_EQ(h.label, "desktop");
    ASSERT_EQ(h.store.size(), 3u);
    EXPECT_EQ(std::get<int32_t>(h.store[0].value), -7);
    EXPECT_EQ(std::get<float>(h.store[1].value), 0.25f);
    EXPECT_EQ(std::get<std::string>(h.store[2].value), "Ada\n\"x\"");

    const std::vector<SessionRecord> r = ReadAll(reader);
    ASSERT_TRUE(reader.ok()) << reader.problem();
    EXPECT_TRUE(reader.sawEnd());
    // An assertion, not an expectation, because the lines below index up to 19.
    ASSERT_EQ(r.size(), 20u);
    EXPECT_EQ(r[0].kind, Kind::Screen);
    EXPECT_EQ(r[0].id, 1080);
    EXPECT_EQ(r[0].height, 1920);
    EXPECT_EQ(r[0].amount, 420.5f);
    // Steps come back to the bit.
    const float steps[] = {1.0f / 60.0f, 1.0f / 60.0f, SessionWriter::StepFromMicros(16650),
                           SessionWriter::StepFromMicros(17000), 0.0f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r[1 + i].kind, Kind::Frame);
        // Compared as bits since == on floats would let 0.0 and -0.0 pass as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(r[1 + i].step), std::bit_cast<uint32_t>(steps[i])) << i;
    }
    EXPECT_EQ(r[6].kind, Kind::Touch);
    EXPECT_EQ(r[6].id, 3);
    EXPECT_EQ(r[6].position.x, 100.5f);
    EXPECT_EQ(r[6].position.y, 200.0625f);
    EXPECT_TRUE(r[6].down);
    EXPECT_EQ(r[7].position.x, 0.1f);
    EXPECT_EQ(r[7].position.y, -50.0f);
    EXPECT_EQ(r[8].id, 2147483647);
    EXPECT_EQ(r[8].position.x, 1e6f);
    EXPECT_FALSE(r[8].down);
    EXPECT_EQ(r[9].kind, Kind::Mouse);
    EXPECT_EQ(r[10].position.x, 541.0f);
    EXPECT_FALSE(r[10].down);
    EXPECT_EQ(r[11].amount, -1.5f);
    EXPECT_EQ(r[12].key, Engine::KeyCode::Escape);
    EXPECT_TRUE(r[12].down);
    EXPECT_FALSE(r[13].down);
    EXPECT_EQ(r[14].kind, Kind::ReleaseAll);
    EXPECT_TRUE(r[15].down);
    EXPECT_FALSE(r[16].down);
    EXPECT_EQ(r[17].path, "Canvas/Loading/PlayButton");
    EXPECT_EQ(r[18].step, SessionWriter::StepFromMicros(33400));
    EXPECT_EQ(r[19].kind, Kind::End);
    EXPECT_EQ(r[19].frames, 6);
    EXPECT_EQ(r[19].events, 42);
    EXPECT_EQ(r[19].digest, 0xfeedfacecafebeefull);
}

// A frame is one byte within 32 microseconds of the last step, or a whole number of hundreds of
// microseconds (a browser's clock) up to 1.6 ms from it; two bytes within 16 ms.
TEST(ReplaySessionFile, FramesNearTheLastStepAreOneByte) {
    struct Step {
        int64_t micros;  // the last step starts at 16667
        size_t bytes;
    };
    // Differences from the step before, starting at 16667: +23 is within 32; +1500 and -1600 are
    // 15 and 16 hundreds; +1600 takes the second byte, as one byte reaches 16 hundreds down but
    // only 15 up; +100 is one hundred; +51 is neither within 32 nor a whole hundred; 0 is a
    // repeat. Changing one entry changes the difference of the next as well.
    const std::vector<Step> steps = {{16690, 1}, {18190, 1}, {16590, 1}, {18190, 2},
                                     {18290, 1}, {18341, 2}, {18341, 1}};
    SessionWriter w{SessionHeader{}};
    for (const Step& s : steps) {
        // One writer serves all the steps, because the size of a frame depends on the step before
        // it. The growth measured includes the byte that names the record.
        const size_t before = w.bytes().size();
        w.Frame(SessionWriter::StepFromMicros(s.micros));
        EXPECT_EQ(w.bytes().size() - before, s.bytes) << s.micros;
    }
    SessionReader reader(w.bytes());
    const std::vector<SessionRecord> r = ReadAll(reader);
    ASSERT_TRUE(reader.ok()) << reader.problem();
    ASSERT_EQ(r.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(r[i].step),
                  std::bit_cast<uint32_t>(SessionWriter::StepFromMicros(steps[i].micros)))
            << steps[i].micros;
}

// A file cut anywhere reads up to the cut: a clean stop between records (a game that was
// killed), or "the file ends in the middle of ..." at the cut inside one. Never more.
TEST(ReplaySessionFile, AFileCutAnywhereReadsUpToTheCut) {
    SessionWriter w(SampleHeader());
    const std::vector<uint8_t> whole = SampleFile(w);
    SessionReader full(whole);
    const size_t records = ReadAll(full).size();
    // Starts at 0, the empty file, and stops one byte short of the whole.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SessionReader reader(
            std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)));
        const size_t got = ReadAll(reader).size();
        // The end record comes last, so any cut loses at least that one.
        EXPECT_LT(got, records) << cut;
        EXPECT_FALSE(reader.sawEnd()) << cut;
        // A cut that falls between two records leaves the reader ok, with only sawEnd() to show
        // that the session was not finished.
        if (!reader.ok()) {
            EXPECT_LE(reader.problemOffset(), cut) << cut;
            // The second message is for files too short to be recognised at all, such as the empty
            // one at cut 0.
            EXPECT_TRUE(reader.problemText().find("ends in the middle") != std::string::npos ||
                        reader.problemText().find("not a recorded session") != std::string::npos)
                << cut << ": " << reader.problem();
        }
    }
}

// A writer with no records added holds just the header, and the default header has no saved
// values.
std::vector<uint8_t> HeaderOnly() {
    return SessionWriter(SessionHeader{}).bytes();
}

// Takes the bytes by value, so the same header can be extended for one case after another.
std::vector<uint8_t> With(std::vector<uint8_t> bytes, std::initializer_list<int> more) {
    for (int b : more)
        bytes.push_back(static_cast<uint8_t>(b));
    return bytes;
}

TEST(ReplaySessionFile, BrokenFilesAreRefusedWithTheOffsetOfTheirProblem) {
    const std::vector<uint8_t> header = HeaderOnly();
    // The offset of the first record, from which the expected offsets below are counted.
    const int h = static_cast<int>(header.size());
    std::vector<uint8_t> newer = header;
    // Byte 8 holds the format version.
    newer[8] = Format::kVersion + 1;
    // The first version had no frames in hundreds of microseconds.
    std::vector<uint8_t> first = With(header, {Format::kFrameHundreds});
    first[8] = 1;
    // The last byte of an empty header is the count of saved values. It becomes 65, one over the
    // limit, and the problem is placed on that byte, h - 1.
    std::vector<uint8_t> manyValues(header.begin(), header.end() - 1);
    manyValues.push_back(65);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string problem;
    };
    // Numbers are stored seven bits to a byte, low group first: 0x81 0x08 is 1 + 8 * 128 = 1025,
    // one over the path limit, and 0x80 four times then 0x08 is 8 * 2^28 = 2147483648, one over
    // the largest finger id. A bad step, key, screen or finger id is reported at the start of its
    // record, h; a number or position that cannot be read, or a path too long, at its own byte, h
    // + 1. The end record takes 11 bytes, so what follows it starts at h + 11.
    const std::vector<Case> cases = {
        {"empty", {}, "0: not a recorded session of this game"},
        {"another file",
         {'{', '"', 'a', '"', ':', '1', '}', '\n', 0, 0},
         "0: not a recorded session of this game"},
        {"a newer version", newer,
         "8: recorded by a newer version of the game (format version 3; this build reads up to version 2)"},
        {"cut in the header", std::vector<uint8_t>(header.begin(), header.begin() + 12),
         "11: the file ends in the middle of the content fingerprint"},
        {"too many saved values", manyValues, std::to_string(h - 1) + ": 65 saved values, more than 64"},
        {"an unknown record", With(header, {0x1C}), std::to_string(h) + ": a record of unknown kind 0x1C"},
        {"a record newer than its version", first, std::to_string(h) + ": a record of unknown kind 0x20"},
        {"a repeat before any step", With(header, {Format::kFrameSame}),
         std::to_string(h) + ": a frame repeats a step before any was given"},
        {"a step that is not a number", With(header, {Format::kFrameExact, 0, 0, 0xC0, 0x7F}),
         std::to_string(h) + ": a frame step that is negative, not finite or over an hour"},
        {"a negative step", With(header, {Format::kFrameMicros, 0xC1, 0x84, 0x3D}),
         std::to_string(h) + ": a frame step that is negative, not finite or over an hour"},
        {"a key the game lacks", With(header, {Format::kKeyDown, 0x7F}),
         std::to_string(h) + ": a key this game does not know (127)"},
        {"no key at all", With(header, {Format::kKeyUp, 0}),
         std::to_string(h) + ": a key this game does not know (0)"},
        {"a screen of nothing", With(header, {Format::kScreen, 0, 5, 0, 0, 0, 0}),
         std::to_string(h) + ": a screen of 0x5 pixels (each side 1 to 16384)"},
        {"a number that never ends",
         With(header, {Format::kTouchDown, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         std::to_string(h + 1) + ": a number too large in a touch"},
        {"a finger beyond any id", With(header, {Format::kTouchDown, 0x80, 0x80, 0x80, 0x80, 0x08, 0, 0}),
         std::to_string(h) + ": a finger id beyond 2147483647"},
        {"a position of unknown form", With(header, {Format::kMouseDown, 3, 0}),
         std::to_string(h + 1) + ": a position of unknown form"},
        {"a long path", With(header, {Format::kTapObject, 0x81, 0x08}),
         std::to_string(h + 1) + ": a scripted tap is 1025 bytes, more than 1024"},
        {"bytes after the end", With(header, {Format::kEnd, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
         std::to_string(h + 11) + ": bytes after the end of the session"},
    };
    for (const Case& c : cases) {
        SessionReader reader(c.bytes);
        // The records themselves do not matter here; reading to the stop is what brings the
        // problem out.
        ReadAll(reader);
        EXPECT_FALSE(reader.ok()) << c.name;
        // The whole text is compared, offset included, so rewording a message in the reader means
        // changing it here too.
        EXPECT_EQ(reader.problem(), c.problem) << c.name;
    }
}

// The recorder keeps what the input model queued and each frame's step; played into a fresh
// runtime, the input model gets the same events between the same frames.
TEST(ReplaySessionFile, ARecordedRuntimePlaysBackIntoAnotherTheSameWay) {
    using Event = Engine::InputSystem::RawEvent;
    std::vector<uint8_t> file;
    {
        // The inner scope ends the recorder and its runtime before playback starts, so the file is
        // the one thing carried over.
        Engine::Runtime runtime;
        Engine::Screen::SetSize(720, 1280);
        auto& input = runtime.Get<Engine::InputSystem>();
        // The sink may be called many times with pieces of the file, so it appends. The size set
        // above was in place before the recorder existed and still has to reach the file.
        SessionRecorder recorder(runtime, SampleHeader(),
                                 [&](const uint8_t* data, size_t size) {
                                     file.insert(file.end(), data, data + size);
                                     return true;
                                 },
                                 {});
        input.PushTouch(1, {10.0f, 20.0f}, true);
        runtime.loop().Step(0.016f);
        input.PushTouch(1, {12.5f, 20.0f}, true);
        input.PushKey(Engine::KeyCode::P, true);
        input.PushTouch(-3, {0.0f, 0.0f}, true);  // refused by the input model: not recorded
        runtime.loop().Step(0.05f);
        recorder.Background(true);
        recorder.Background(false);
        Engine::Screen::SetSize(1280, 720);
        input.PushMouseWheel(2.0f);
        input.ReleaseAll();
        runtime.loop().Step(1.0f);  // capped at nothing here: tests run uncapped
        // Neither argument is the number of frames; the 3 found at the end of playback is the
        // recorder's own count.
        recorder.Finish(0, 0);
    }
    Engine::Runtime runtime;
    SessionReader reader(file);
    // Done before the reader is moved into the player, after which this variable is no longer
    // usable.
    ASSERT_TRUE(reader.ReadHeader());
    std::vector<std::pair<int64_t, Event>> played;
    std::vector<float> steps;
    std::vector<int> widths;
    int64_t frame = 0;
    // Each event is tagged with the number of frames finished so far, which shows between which
    // frames the player delivered it.
    runtime.Get<Engine::InputSystem>().SetObserver([&](const Event& e) { played.emplace_back(frame, e); });
    SessionPlayer player(runtime, std::move(reader),
                         {.step =
                              [&](float step) {
                                  // The player hands over the recorded step and leaves the
                                  // stepping to this callback. The width is noted before the step,
                                  // so a size change must already be applied by then, and the
                                  // counter moves after it, so events ahead of the next frame
                                  // carry that frame's number.
                                  steps.push_back(step);
                                  widths.push_back(Engine::Screen::width());
                                  runtime.loop().Step(step);
                                  ++frame;
                              },
                          .background = {}});
    // PlayFrame also returns false when it meets a problem, hence the check of ok() right after.
    while (player.PlayFrame()) {
    }
    ASSERT_TRUE(player.ok()) << player.problem();
    EXPECT_EQ(steps, (std::vector<float>{0.016f, 0.05f, 1.0f}));
    // Recording left the static screen at 1280 wide, so the 720 on the first frame can only have
    // come from the file.
    EXPECT_EQ(widths, (std::vector<int>{720, 720, 1280}));
    // Touch, touch, key, wheel and release: the refused finger -3 and the two background changes
    // are not among them.
    ASSERT_EQ(played.size(), 5u);
    EXPECT_EQ(played[0].first, 0);
    EXPECT_EQ(played[1].first, 1);
    EXPECT_EQ(played[2].second.key, Engine::KeyCode::P);
    EXPECT_EQ(played[3].first, 2);
    EXPECT_EQ(played[3].second.amount, 2.0f);
    EXPECT_EQ(played[4].second.type, Engine::InputSystem::EventType::ReleaseAll);
    ASSERT_TRUE(player.end());
    EXPECT_EQ(player.end()->frames, 3);
}

// A recording with a byte limit stops at the first frame past it; what it kept still reads
// cleanly from the start, and the game is not slowed by anything after.
TEST(ReplaySessionFile, ALimitedRecordingStopsAtAFrameAndWhatItKeptReads) {
    std::vector<uint8_t> file;
    Engine::Runtime runtime;
    SessionRecorder::Options options;
    options.limitBytes = 600;
    // Does not divide the limit or the frame count evenly, so the recording is unlikely to stop
    // just where a batch does.
    options.flushFrames = 7;
    SessionRecorder recorder(
        runtime, SampleHeader(),
        [&](const uint8_t* data, size_t size) {
            file.insert(file.end(), data, data + size);
            return true;
        },
        options);
    auto& input = runtime.Get<Engine::InputSystem>();
    // Each turn adds a touch and a frame, at least 2 bytes, so 500 turns would come to 1000 or
    // more and must run into the limit of 600.
    for (int i = 0; i < 500; ++i) {
        input.PushTouch(1, {static_cast<float>(i) * 3.0f, 5.0f}, true);
        runtime.loop().Step(0.016f + 0.0001f * static_cast<float>(i % 7));
    }
    EXPECT_TRUE(recorder.full());
    EXPECT_FALSE(recorder.recording());
    // The limit is checked at a frame, so the file may pass 600 by what one frame adds, but not by
    // much.
    EXPECT_LT(file.size(), 700u);
    SessionReader reader(file);
    std::vector<SessionRecord> records = ReadAll(reader);
    EXPECT_TRUE(reader.ok()) << reader.problem();
    // The recording filled up and Finish was never called, so there is no end record, yet what was
    // kept reads without a problem.
    EXPECT_FALSE(reader.sawEnd());
    EXPECT_GT(records.size(), 50u);
    // Ending on a touch would leave input with no frame to play it in.
    EXPECT_EQ(records.back().kind, Kind::Frame);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

void WriteContentFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before a
    // fingerprint is taken. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// The files that decide the game decide the fingerprint; art and sound, which the browser
// ships re-encoded, do not.
TEST(ReplayContentFingerprint, TheJsonFilesDecideItArtAndSoundDoNot) {
    // The process id keeps test runs going on side by side out of each other's folder.
    const fs::path root =
        fs::path(::testing::TempDir()) / ("parcel-fingerprint-" + std::to_string(::getpid()));
    fs::remove_all(root);
    WriteContentFile(root / "Configs/A.json", "{\"price\": 300}");
    WriteContentFile(root / "Map/B.json", "{}");
    std::string error;
    const std::optional<uint64_t> first = ContentFingerprint::Of(root, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(ContentFingerprint::Hex(*first).size(), 16u);

    WriteContentFile(root / "Sprites/X.png", "not really a picture");
    WriteContentFile(root / "Audio/Y.ogg", "nor a sound");
    EXPECT_EQ(ContentFingerprint::Of(root, error), first) << "art and sound changed it";

    // The same length as before with one digit changed, so a fingerprint built on file sizes would
    // miss it.
    WriteContentFile(root / "Configs/A.json", "{\"price\": 301}");
    const std::optional<uint64_t> changed = ContentFingerprint::Of(root, error);
    EXPECT_NE(changed, first) << "a changed value left it the same";

    // The same bytes under another name are other content.
    WriteContentFile(root / "Configs/A.json", "{\"price\": 300}");
    fs::rename(root / "Map/B.json", root / "Map/C.json");
    EXPECT_NE(ContentFingerprint::Of(root, error), first);
    fs::rename(root / "Map/C.json", root / "Map/B.json");
    // Back to the first names and bytes gives the first value again, although the files were
    // rewritten in between: write times play no part.
    EXPECT_EQ(ContentFingerprint::Of(root, error), first);

    EXPECT_FALSE(ContentFingerprint::Of(root / "missing", error));
    EXPECT_NE(error.find("no content folder there"), std::string::npos) << error;
    fs::remove_all(root);
}

}  // namespace
