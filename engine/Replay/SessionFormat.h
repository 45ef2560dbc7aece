#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/Input/KeyCode.h"
#include "engine/Math/Vector2.h"

namespace Engine::Replay {

// A recorded session: what the game needs to play a session again, frame for frame. The
// game is deterministic for its seed, its content and its input, so the file holds exactly
// those: a header (the seed, the content's fingerprint, the saved data the game started
// with) and then, in the order the engine received them, every input event and every
// frame's time step. docs/session-recording.md describes the bytes.
//
// Everything here is outside input once it is read back: SessionReader bounds every count,
// size and value below before the game sees it.
namespace Format {
inline constexpr char kMagic[8] = {'P', 'C', 'S', 'E', 'S', 'S', '\r', '\n'};
// 2: one-byte frames in hundreds of microseconds (a browser's clock ticks in them, and a 120 Hz
// display's hour of two-byte frames alone came near a megabyte). Files of version 1 still read.
inline constexpr uint16_t kVersion = 2;

// Limits a reader holds a file to (a writer never goes past them).
inline constexpr size_t kMaxFileBytes = 256u * 1024u * 1024u;
inline constexpr size_t kMaxStoreEntries = 64;
inline constexpr size_t kMaxKeyBytes = 256;
inline constexpr size_t kMaxStringBytes = 4096;
inline constexpr size_t kMaxLabelBytes = 64;
inline constexpr size_t kMaxPathBytes = 1024;
inline constexpr int kMaxScreenSide = 16384;
inline constexpr float kMaxDpi = 10000.0f;
inline constexpr int kMaxFingerId = 0x7FFFFFFF;  // any finger id the input model takes
// Positions are kept to 1/16 of a pixel, which every backend's input already is.
inline constexpr float kPositionSteps = 16.0f;
inline constexpr float kMaxCoordinate = 1.0e7f;
inline constexpr float kMaxStepSeconds = 3600.0f;

// Record tags. Frames are most of a file, so a frame whose step differs from the one before
// by less than 32 microseconds, or by a whole number of hundreds of microseconds up to 1.6 ms,
// is one byte, and by less than 16 ms two bytes.
enum Tag : uint8_t {
    kFrameSame = 0x01,    // the step of the frame before
    kFrameMicros = 0x02,  // zigzag varint: this step minus the previous one, whole microseconds
    kFrameExact = 0x03,   // 4 bytes: the step's float, for a step that is no whole microsecond
    kTouchUp = 0x10,      // varint finger id, position
    kTouchDown = 0x11,    // the same, for a finger going down or moving
    kMouseUp = 0x12,      // position
    kMouseDown = 0x13,
    kWheel = 0x14,          // 4 bytes: float
    kKeyUp = 0x15,          // varint key code
    kKeyDown = 0x16,        //
    kReleaseAll = 0x17,     // focus lost: every finger and key lets go
    kForeground = 0x18,     // the game came back on screen
    kBackground = 0x19,     // the game left the screen (nothing is stepped until it returns)
    kScreen = 0x1A,         // varint width, varint height (pixels), 4 bytes float dpi
    kTapObject = 0x1B,      // varint length, the object's path: a scripted tap (--tap), not a finger
    kEnd = 0x1F,            // varint frames, varint events, 8 bytes event digest; last record
    kFrameHundreds = 0x20,  // 0x20..0x3F (version 2): step = previous + (tag - 0x30) * 100 microseconds
    kFrameHundredsLast = 0x3F,
    kFrameNear = 0x40,  // 0x40..0x7F: step = previous + (tag - 0x60) microseconds
    kFrameNearLast = 0x7F,
    kFrameWide = 0x80,  // 0x80..0xFF and one more byte b: previous + ((tag & 0x7F) << 8 | b) - 16384
};

}  // namespace Format

// A value the saved data held when the session started.
struct StoreEntry {
    std::string key;
    std::variant<int32_t, float, std::string> value;
};

struct SessionHeader {
    uint16_t version = Format::kVersion;
    uint32_t seed = 0;
    uint64_t contentFingerprint = 0;
    std::string label;  // who recorded it: "desktop", "web"
    std::vector<StoreEntry> store;
};

// One record of the stream.
struct SessionRecord {
    enum class Kind : uint8_t {
        Frame,
        Touch,
        Mouse,
        Wheel,
        Key,
        ReleaseAll,
        Background,
        Screen,
        TapObject,
        End
    };
    Kind kind = Kind::Frame;
    float step = 0.0f;  // Frame: the step as the frame loop was given it
    int id = 0;         // Touch: the finger; Screen: the width
    int height = 0;     // Screen
    Vector2 position;   // Touch, Mouse
    bool down = false;  // Touch, Mouse, Key; Background: true when it left the screen
    KeyCode key = KeyCode::None;
    float amount = 0.0f;  // Wheel; Screen: the dpi
    std::string path;     // TapObject
    // End: what the session ended with, so a replay can tell it came out the same.
    int64_t frames = 0;
    int64_t events = 0;
    uint64_t digest = 0;
};

}  // namespace Engine::Replay
