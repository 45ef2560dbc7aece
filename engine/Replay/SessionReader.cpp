/*
 * Decodes a session held whole in memory by moving one cursor, _at, forward over the bytes. Next()
 * takes a tag, then calls the small readers (Varint, Float, Text, Position), which ask Need()
 * before touching a byte; Fail() stores the first problem, and from then on they all refuse. The
 * header has to come first, and Next() reads it if nobody has. Frame steps and positions are
 * mostly stored as differences from earlier ones, kept in _lastMicros, _lastStep, _lastTouch and
 * _lastMouse, so records can be decoded only in order, from the start.
 */
#include "engine/Replay/SessionReader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Core/BitCast.h"
#include "engine/Replay/SessionWriter.h"

namespace Engine::Replay {

SessionReader::SessionReader(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {}

std::optional<SessionReader> SessionReader::Open(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    bool tooBig = false;
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Tested before the chunk is added, so the buffer stays within the limit; a file of
        // exactly kMaxFileBytes still passes.
        if (bytes.size() + n > Format::kMaxFileBytes) {
            tooBig = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // fread gives 0 both at the end and on an error, so ferror tells them apart, and it must be
    // asked while the file is still open.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    if (tooBig) {
        error = path + ": " + std::to_string(Format::kMaxFileBytes) +
                ": the file is larger than a recorded session may be";
        return std::nullopt;
    }
    SessionReader reader(std::move(bytes));
    // A reader handed out by Open stands at its first record, with the header read, as
    // SessionPlayer expects.
    if (!reader.ReadHeader()) {
        error = path + ": " + reader.problem();
        return std::nullopt;
    }
    return reader;
}

// With no problem this still gives "0: ", so ask ok() first.
std::string SessionReader::problem() const {
    return std::to_string(_problemAt) + ": " + _problem;
}

// The first problem wins: later failures are mere consequences and would hide the offset that
// matters. The result is always false, so callers can fail and return in one statement.
bool SessionReader::Fail(size_t at, std::string problem) {
    if (_problem.empty()) {
        _problemAt = at;
        _problem = std::move(problem);
    }
    return false;
}

bool SessionReader::Need(size_t count, const char* what) {
    if (!_problem.empty())
        return false;
    // _at never passes the size, so the subtraction cannot wrap, while _at + count could for a
    // huge count.
    if (_bytes.size() - _at < count)
        return Fail(_at, std::string("the file ends in the middle of ") + what);
    return true;
}

bool SessionReader::Byte(uint8_t& out, const char* what) {
    if (!Need(1, what))
        return false;
    out = _bytes[_at++];
    return true;
}

// Seven bits a byte, lowest first, with the top bit set while more follow: AC 02 is 0x2C + (2 <<
// 7) = 300. Errors point at the number's first byte, except a cut, which is reported where the
// bytes run out.
bool SessionReader::Varint(uint64_t& out, const char* what) {
    const size_t start = _at;
    out = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        uint8_t b = 0;
        if (!Byte(b, what))
            return false;
        // The tenth byte has room for bit 63 alone, so it may be 0 or 1. This also refuses a tenth
        // byte that announces another.
        if (shift == 63 && b > 1)
            return Fail(start, std::string("a number too large in ") + what);
        out |= static_cast<uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
            return true;
    }
    return Fail(start, std::string("a number too long in ") + what);
}

// Built up by shifts, lowest byte first, so the host's byte order does not matter. NaN and
// infinity pass through here; callers have to test for them.
bool SessionReader::Float(float& out, const char* what) {
    if (!Need(4, what))
        return false;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(_bytes[_at++]) << (8 * i);
    out = Engine::BitCast<float>(bits);
    return true;
}

bool SessionReader::U64(uint64_t& out, const char* what) {
    if (!Need(8, what))
        return false;
    out = 0;
    for (int i = 0; i < 8; ++i)
        out |= static_cast<uint64_t>(_bytes[_at++]) << (8 * i);
    return true;
}

bool SessionReader::Text(std::string& out, size_t limit, const char* what) {
    const size_t start = _at;
    uint64_t size = 0;
    if (!Varint(size, what))
        return false;
    // The limit comes before Need() and the copy, so a false length allocates nothing and the
    // narrowing to size_t loses nothing. An empty text is accepted.
    if (size > limit)
        return Fail(start, std::string(what) + " is " + std::to_string(size) + " bytes, more than " +
                               std::to_string(limit));
    if (!Need(static_cast<size_t>(size), what))
        return false;
    out.assign(reinterpret_cast<const char*>(_bytes.data() + _at), static_cast<size_t>(size));
    _at += static_cast<size_t>(size);
    return true;
}

bool SessionReader::ReadHeader() {
    if (_headerRead)
        return ok();
    // Set before anything is parsed, so a header that failed is not tried again from the middle; a
    // second call just repeats the outcome through ok().
    _headerRead = true;
    if (_bytes.size() < sizeof Format::kMagic ||
        std::memcmp(_bytes.data(), Format::kMagic, sizeof Format::kMagic) != 0)
        return Fail(0, "not a recorded session of this game");
    _at = sizeof Format::kMagic;
    uint8_t lo = 0, hi = 0;
    if (!Byte(lo, "the version") || !Byte(hi, "the version"))
        return false;
    _header.version = static_cast<uint16_t>(lo | (hi << 8));
    if (_header.version == 0)
        return Fail(8, "format version 0 does not exist");
    if (_header.version > Format::kVersion)
        return Fail(8, "recorded by a newer version of the game (format version " +
                           std::to_string(_header.version) + "; this build reads up to version " +
                           std::to_string(Format::kVersion) + ")");
    uint64_t seed = 0;
    size_t at = _at;
    if (!Varint(seed, "the seed"))
        return false;
    if (seed > UINT32_MAX)
        return Fail(at, "the seed is more than 32 bits");
    _header.seed = static_cast<uint32_t>(seed);
    if (!U64(_header.contentFingerprint, "the content fingerprint"))
        return false;
    if (!Text(_header.label, Format::kMaxLabelBytes, "the label"))
        return false;
    at = _at;
    uint64_t entries = 0;
    if (!Varint(entries, "the saved data"))
        return false;
    if (entries > Format::kMaxStoreEntries)
        return Fail(at, std::to_string(entries) + " saved values, more than " +
                            std::to_string(Format::kMaxStoreEntries));
    // An entry is its type, its key, then its value. Entries keep the file's order, and a repeated
    // key is kept twice.
    for (uint64_t i = 0; i < entries; ++i) {
        at = _at;
        uint8_t type = 0;
        StoreEntry e;
        if (!Byte(type, "a saved value") || !Text(e.key, Format::kMaxKeyBytes, "a saved key"))
            return false;
        switch (type) {
            case 0: {
                uint64_t v = 0;
                if (!Varint(v, "a saved value"))
                    return false;
                // Zigzag puts small negatives next to small positives: 0, 1, 2, 3 stand for 0, -1,
                // 1, -2.
                const int64_t i64 = UnZigZag(v);
                if (i64 < INT32_MIN || i64 > INT32_MAX)
                    return Fail(at, "a saved whole number beyond 32 bits");
                e.value = static_cast<int32_t>(i64);
                break;
            }
            case 1: {
                float f = 0.0f;
                if (!Float(f, "a saved value"))
                    return false;
                if (!std::isfinite(f))
                    return Fail(at, "a saved number that is not finite");
                e.value = f;
                break;
            }
            case 2: {
                std::string s;
                if (!Text(s, Format::kMaxStringBytes, "a saved text"))
                    return false;
                e.value = std::move(s);
                break;
            }
            default:
                return Fail(at, "a saved value of unknown type " + std::to_string(type));
        }
        _header.store.push_back(std::move(e));
    }
    return true;
}

// Reads x, then y, each starting with a varint whose low bit picks the form. Even: the rest is a
// zigzag difference from `last` in sixteenths of a pixel. Exactly 1: a raw float follows. With
// 100.0 before, the word 64 holds 32, which is +16 steps, so 1600 + 16 = 1616 and the position is
// 101.0.
bool SessionReader::Position(Vector2& out, Vector2& last) {
    for (int axis = 0; axis < 2; ++axis) {
        const size_t at = _at;
        float& previous = axis == 0 ? last.x : last.y;
        float& v = axis == 0 ? out.x : out.y;
        uint64_t word = 0;
        if (!Varint(word, "a position"))
            return false;
        // A raw float leaves `previous` alone, so the next difference still counts from the last
        // position given in steps.
        if (word == 1) {
            if (!Float(v, "a position"))
                return false;
        } else if ((word & 1) != 0) {
            return Fail(at, "a position of unknown form");
        } else {
            // word >> 1 is below 2^63, so the difference is at most 2^62 in size and the sum
            // cannot overflow.
            const int64_t now =
                static_cast<int64_t>(std::nearbyint(static_cast<double>(previous) * Format::kPositionSteps)) +
                UnZigZag(word >> 1);
            if (std::llabs(now) > static_cast<int64_t>(Format::kMaxCoordinate * Format::kPositionSteps))
                return Fail(at, "a position far off the screen");
            v = static_cast<float>(static_cast<double>(now) / Format::kPositionSteps);
            previous = v;
        }
        // The raw form is first checked here. NaN fails every comparison, so the limit alone would
        // let it through.
        if (!std::isfinite(v) || std::fabs(v) > Format::kMaxCoordinate)
            return Fail(at, "a position far off the screen");
    }
    return true;
}

bool SessionReader::Next(SessionRecord& r) {
    if (!_headerRead && !ReadHeader())
        return false;
    // Running out of bytes between two records is a clean stop even without an end record; running
    // out inside one is a problem.
    if (!ok() || _sawEnd || _at >= _bytes.size())
        return false;
    const size_t at = _at;
    uint8_t tag = 0;
    // The result can be ignored: there is a byte left and no problem yet, as just checked.
    Byte(tag, "a record");
    // Callers reuse one record, so fields of the previous kind must not linger in it.
    r = SessionRecord{};
    using namespace Format;
    // Every form of frame passes through here, so the limits on a step stand in one place. It also
    // remembers the step for kFrameSame, whichever form gave it.
    auto step = [&](float s) {
        if (!std::isfinite(s) || s < 0.0f || s > kMaxStepSeconds)
            return Fail(at, "a frame step that is negative, not finite or over an hour");
        r.kind = SessionRecord::Kind::Frame;
        r.step = s;
        _lastStep = s;
        return true;
    };
    if (tag >= kFrameWide) {
        uint8_t low = 0;
        if (!Byte(low, "a frame step"))
            return false;
        // Fifteen bits, shifted down to -16384..16383: C1 2C is 0x412C = 16684, so the step grows
        // by 300 microseconds.
        _lastMicros += ((static_cast<int64_t>(tag & 0x7F) << 8) | low) - 16384;
        return step(SessionWriter::StepFromMicros(_lastMicros));
    }
    if (tag >= kFrameNear && tag <= kFrameNearLast) {
        // Gives -32..31. _lastMicros starts at 16667, so even the first frame can use this form:
        // 0x60 gives 16667 microseconds, 0x62 gives 16669.
        _lastMicros += static_cast<int64_t>(tag) - kFrameNear - 32;
        return step(SessionWriter::StepFromMicros(_lastMicros));
    }
    // In a version 1 file these tags fall through to the unknown kinds below. Here 0x33 is 51 - 32
    // - 16 = 3, so 300 microseconds more.
    if (tag >= kFrameHundreds && tag <= kFrameHundredsLast && _header.version >= 2) {
        _lastMicros += (static_cast<int64_t>(tag) - kFrameHundreds - 16) * 100;
        return step(SessionWriter::StepFromMicros(_lastMicros));
    }
    switch (tag) {
        case kFrameSame:
            // _lastStep starts at -1 and an accepted step is not negative, so below zero means no
            // frame has come yet.
            if (_lastStep < 0.0f)
                return Fail(at, "a frame repeats a step before any was given");
            return step(_lastStep);
        case kFrameMicros: {
            uint64_t v = 0;
            if (!Varint(v, "a frame step"))
                return false;
            const int64_t d = UnZigZag(v);
            // Bounded before it is added, so a huge difference cannot overflow _lastMicros; step()
            // then judges the sum.
            if (d > static_cast<int64_t>(kMaxStepSeconds * 1e6) ||
                d < -static_cast<int64_t>(kMaxStepSeconds * 1e6))
                return Fail(at, "a frame step that is negative, not finite or over an hour");
            _lastMicros += d;
            return step(SessionWriter::StepFromMicros(_lastMicros));
        }
        case kFrameExact: {
            float s = 0.0f;
            // _lastMicros stays as it was: a relative frame after this one counts from the last
            // step given in microseconds, not from this float.
            return Float(s, "a frame step") && step(s);
        }
        case kTouchUp:
        case kTouchDown: {
            uint64_t id = 0;
            if (!Varint(id, "a touch"))
                return false;
            if (id > static_cast<uint64_t>(kMaxFingerId))
                return Fail(at, "a finger id beyond " + std::to_string(kMaxFingerId));
            r.kind = SessionRecord::Kind::Touch;
            r.id = static_cast<int>(id);
            r.down = tag == kTouchDown;
            // All fingers share one last position, so a difference counts from the latest touch of
            // whichever finger. The mouse has its own.
            return Position(r.position, _lastTouch);
        }
        case kMouseUp:
        case kMouseDown:
            r.kind = SessionRecord::Kind::Mouse;
            r.down = tag == kMouseDown;
            return Position(r.position, _lastMouse);
        case kWheel:
            r.kind = SessionRecord::Kind::Wheel;
            if (!Float(r.amount, "a wheel turn"))
                return false;
            if (!std::isfinite(r.amount))
                return Fail(at, "a wheel turn that is not finite");
            return true;
        case kKeyUp:
        case kKeyDown: {
            uint64_t key = 0;
            if (!Varint(key, "a key"))
                return false;
            // The file holds the enum's own numbers, so renumbering KeyCode would make sessions
            // already recorded press other keys.
            if (key == 0 || key >= static_cast<uint64_t>(KeyCode::Count))
                return Fail(at, "a key this game does not know (" + std::to_string(key) + ")");
            r.kind = SessionRecord::Kind::Key;
            r.key = static_cast<KeyCode>(key);
            r.down = tag == kKeyDown;
            return true;
        }
        case kReleaseAll:
            r.kind = SessionRecord::Kind::ReleaseAll;
            return true;
        case kForeground:
        case kBackground:
            r.kind = SessionRecord::Kind::Background;
            r.down = tag == kBackground;
            return true;
        case kScreen: {
            uint64_t w = 0, h = 0;
            if (!Varint(w, "a screen size") || !Varint(h, "a screen size") ||
                !Float(r.amount, "a screen size"))
                return false;
            if (w < 1 || h < 1 || w > static_cast<uint64_t>(kMaxScreenSide) ||
                h > static_cast<uint64_t>(kMaxScreenSide))
                return Fail(at, "a screen of " + std::to_string(w) + "x" + std::to_string(h) +
                                    " pixels (each side 1 to " + std::to_string(kMaxScreenSide) + ")");
            // A density of 0 is accepted, unlike a side of 0.
            if (!std::isfinite(r.amount) || r.amount < 0.0f || r.amount > kMaxDpi)
                return Fail(at, "a screen density that is negative, not finite or beyond 10000 dpi");
            r.kind = SessionRecord::Kind::Screen;
            r.id = static_cast<int>(w);
            r.height = static_cast<int>(h);
            return true;
        }
        case kTapObject:
            r.kind = SessionRecord::Kind::TapObject;
            return Text(r.path, kMaxPathBytes, "a scripted tap");
        case kEnd: {
            uint64_t frames = 0, events = 0;
            if (!Varint(frames, "the end") || !Varint(events, "the end") || !U64(r.digest, "the end"))
                return false;
            if (frames > static_cast<uint64_t>(INT64_MAX) || events > static_cast<uint64_t>(INT64_MAX))
                return Fail(at, "an end with counts beyond 63 bits");
            // Checked before _sawEnd is set, so an end record with bytes behind it counts as a
            // problem and not as an end.
            if (_at != _bytes.size())
                return Fail(_at, "bytes after the end of the session");
            r.kind = SessionRecord::Kind::End;
            r.frames = static_cast<int64_t>(frames);
            r.events = static_cast<int64_t>(events);
            _sawEnd = true;
            return true;
        }
        // Records carry no length, so an unknown one cannot be skipped: where the next begins is
        // not known.
        default: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", tag);
            return Fail(at, std::string("a record of unknown kind ") + hex);
        }
    }
}

// Takes the reader by value, so a caller that passes a copy can still play its own from where it
// stood. It counts from the reader's current position. On a problem, `summary` holds what came
// before it; on success, `problem` is left untouched.
bool SessionReader::Scan(SessionReader reader, Summary& summary, std::string& problem) {
    summary = Summary{};
    SessionRecord r;
    while (reader.Next(r)) {
        ++summary.records;
        if (r.kind == SessionRecord::Kind::Frame) {
            ++summary.frames;
            summary.seconds += r.step;
        } else if (r.kind == SessionRecord::Kind::Screen && !summary.hasScreen) {
            summary.hasScreen = true;
            summary.firstScreen = r;
        } else if (r.kind == SessionRecord::Kind::End) {
            summary.ended = true;
            summary.end = r;
        }
    }
    if (!reader.ok()) {
        problem = reader.problem();
        return false;
    }
    return true;
}

}  // namespace Engine::Replay
