#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Replay/SessionFormat.h"

namespace Engine::Replay {

// Reads a recorded session back, record by record. The bytes are outside input (a player's
// file attached to a bug report): every count, size and value is checked against the
// format's limits, and anything wrong (a cut, a bad tag, a value out of range, a newer
// version) stops the reading with a problem and the byte offset where it was found. Nothing
// read past a problem is ever handed out.
class SessionReader {
  public:
    explicit SessionReader(std::vector<uint8_t> bytes);

    // Reads the file whole (no more than the format's limit) and the header; false with
    // problem() when it cannot. `name` is how errors name the file.
    static std::optional<SessionReader> Open(const std::string& path, std::string& error);

    // The header; false with problem() set when it is unreadable.
    bool ReadHeader();
    const SessionHeader& header() const { return _header; }

    // The next record; false at the end of the file (ok() tells a clean end from a problem).
    bool Next(SessionRecord& record);
    bool ok() const { return _problem.empty(); }
    // What went wrong and where: "offset: problem".
    std::string problem() const;
    const std::string& problemText() const { return _problem; }
    size_t problemOffset() const { return _problemAt; }
    // Whether the file ended with its end record (a game that crashed or was killed leaves
    // none; everything up to there still plays).
    bool sawEnd() const { return _sawEnd; }
    size_t offset() const { return _at; }
    size_t size() const { return _bytes.size(); }

    // Reads every record through to the end (or the first problem): frames, whether it ended
    // cleanly. A replay does this first so a broken file is refused before anything plays.
    struct Summary {
        int64_t frames = 0;
        int64_t records = 0;
        double seconds = 0.0;
        bool ended = false;
        SessionRecord end;
        // The screen it starts on: its first screen record (the game sets the screen before
        // it boots, so a replay must too).
        bool hasScreen = false;
        SessionRecord firstScreen;
    };
    static bool Scan(SessionReader reader, Summary& summary, std::string& problem);

  private:
    bool Fail(size_t at, std::string problem);
    bool Need(size_t count, const char* what);
    bool Byte(uint8_t& out, const char* what);
    bool Varint(uint64_t& out, const char* what);
    bool Float(float& out, const char* what);
    bool U64(uint64_t& out, const char* what);
    bool Text(std::string& out, size_t limit, const char* what);
    bool Position(Vector2& out, Vector2& last);

    std::vector<uint8_t> _bytes;
    size_t _at = 0;
    size_t _problemAt = 0;
    std::string _problem;
    SessionHeader _header;
    bool _headerRead = false;
    bool _sawEnd = false;
    float _lastStep = -1.0f;
    int64_t _lastMicros = 16667;
    Vector2 _lastTouch;
    Vector2 _lastMouse;
};

}  // namespace Engine::Replay
