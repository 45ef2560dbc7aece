/*
 * Encodes a session as one byte stream: the header first, then a record for each call, which
 * starts with a tag byte and goes on with its payload. Integers go as varints or fixed
 * little-endian bytes. Steps and positions are mostly written as differences from values kept in
 * the writer, so a reader must replay the records in order and update the same state the same way.
 * Taking the bytes away leaves that state alone, so the pieces taken join into one stream.
 */
#include "engine/Replay/SessionWriter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/Core/BitCast.h"

namespace Engine::Replay {

namespace {
// A coordinate in whole sixteenths of a pixel when it is one exactly (and not too far out);
// otherwise the float goes as it is. Minus zero (a finger a hair left of the edge, rounded to
// the grid) is no sixteenth: as one it would come back as plus zero, and a replay gets the
// very bits the game got.
bool SixteenthsOf(float v, int64_t& out) {
    if (!std::isfinite(v) || std::fabs(v) > Format::kMaxCoordinate || (v == 0.0f && std::signbit(v)))
        return false;
    // The product is formed in double so that it isn't rounded to a float: 10.25 gives exactly 164
    // and passes, while 10.3 gives about 164.8 and is refused.
    const double scaled = static_cast<double>(v) * Format::kPositionSteps;
    const double whole = std::nearbyint(scaled);
    if (whole != scaled)
        return false;
    out = static_cast<int64_t>(whole);
    return true;
}
}  // namespace

SessionWriter::SessionWriter(const SessionHeader& header) {
    _bytes.reserve(4096);
    for (char c : Format::kMagic)
        Byte(static_cast<uint8_t>(c));
    Byte(static_cast<uint8_t>(Format::kVersion & 0xFF));
    Byte(static_cast<uint8_t>(Format::kVersion >> 8));
    Varint(header.seed);
    U64(header.contentFingerprint);
    const size_t labelSize = std::min(header.label.size(), Format::kMaxLabelBytes);
    Varint(labelSize);
    _bytes.insert(_bytes.end(), header.label.begin(),
                  header.label.begin() + static_cast<ptrdiff_t>(labelSize));
    // The count goes before the entries, so what is kept is settled first. An entry that is too
    // long uses up no place in the limit.
    std::vector<const StoreEntry*> kept;
    for (const StoreEntry& e : header.store) {
        const auto* text = std::get_if<std::string>(&e.value);
        if (kept.size() < Format::kMaxStoreEntries && e.key.size() <= Format::kMaxKeyBytes &&
            (!text || text->size() <= Format::kMaxStringBytes))
            kept.push_back(&e);
    }
    Varint(kept.size());
    for (const StoreEntry* e : kept) {
        // The variant's index is the type tag in the file, so reordering the alternatives changes
        // the format.
        Byte(static_cast<uint8_t>(e->value.index()));
        Varint(e->key.size());
        _bytes.insert(_bytes.end(), e->key.begin(), e->key.end());
        if (const auto* i = std::get_if<int32_t>(&e->value))
            Varint(ZigZag(*i));
        else if (const auto* f = std::get_if<float>(&e->value))
            Float(*f);
        else {
            const auto& s = std::get<std::string>(e->value);
            Varint(s.size());
            _bytes.insert(_bytes.end(), s.begin(), s.end());
        }
    }
}

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02.
// Zero still takes one byte.
void SessionWriter::Varint(uint64_t v) {
    while (v >= 0x80) {
        Byte(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    Byte(static_cast<uint8_t>(v));
}

// Writes the bit pattern lowest byte first, so minus zero and NaN bits survive and the machine's
// byte order doesn't matter.
void SessionWriter::Float(float f) {
    const uint32_t bits = Engine::BitCast<uint32_t>(f);
    for (int i = 0; i < 4; ++i)
        Byte(static_cast<uint8_t>(bits >> (8 * i)));
}

// Fixed width, because a value with its high bits set would take up to ten bytes as a varint.
void SessionWriter::U64(uint64_t v) {
    for (int i = 0; i < 8; ++i)
        Byte(static_cast<uint8_t>(v >> (8 * i)));
}

// Each coordinate: zigzag varint of (sixteenths minus the last coordinate's sixteenths) times
// two, or 1 followed by the raw float (which then sets nothing for the next one).
void SessionWriter::Position(Vector2 p, Vector2& last) {
    for (int axis = 0; axis < 2; ++axis) {
        const float v = axis == 0 ? p.x : p.y;
        float& previous = axis == 0 ? last.x : last.y;
        int64_t now = 0, before = 0;
        if (SixteenthsOf(v, now) && SixteenthsOf(previous, before)) {
            // The shift leaves the low bit zero, which tells a difference from the 1 that marks a
            // raw float. From 10 to 10.25 is 164 - 160 = 4, zigzag 8, written as 16.
            Varint(ZigZag(now - before) << 1);
            previous = v;
        } else {
            Byte(1);
            Float(v);
        }
    }
}

void SessionWriter::Frame(float step) {
    ++_frames;
    // Bits are compared, not values: a repeated NaN counts as the same step, and minus zero
    // differs from zero.
    if (Engine::BitCast<uint32_t>(step) == Engine::BitCast<uint32_t>(_lastStep)) {
        Byte(Format::kFrameSame);
        return;
    }
    _lastStep = step;
    // This becomes an integer only after the finite and range checks below, as converting NaN or a
    // huge double is undefined. The float must also come back unchanged: 0.016667f does, 1.0f / 60
    // doesn't and goes as its float.
    const double micros = std::nearbyint(static_cast<double>(step) * 1e6);
    // Minus zero goes as its float too: as microseconds it would come back as plus zero.
    if (std::isfinite(step) && step >= 0.0f && !std::signbit(step) && step <= Format::kMaxStepSeconds &&
        StepFromMicros(static_cast<int64_t>(micros)) == step) {
        const auto whole = static_cast<int64_t>(micros);
        const int64_t difference = whole - _lastMicros;
        _lastMicros = whole;
        // The shortest form that fits wins. From 16667, a step of 16700 differs by 33: too far for
        // the near form and no multiple of 100, so it goes wide as 33 + 16384 = 0x4021, with 0x40
        // in the tag byte and 0x21 after it.
        if (difference >= -32 && difference < 32) {
            Byte(static_cast<uint8_t>(Format::kFrameNear + 32 + difference));
        } else if (difference % 100 == 0 && difference >= -1600 && difference < 1600) {
            Byte(static_cast<uint8_t>(Format::kFrameHundreds + 16 + difference / 100));
        } else if (difference >= -16384 && difference < 16384) {
            const auto wide = static_cast<uint16_t>(difference + 16384);
            Byte(static_cast<uint8_t>(Format::kFrameWide | (wide >> 8)));
            Byte(static_cast<uint8_t>(wide & 0xFF));
        } else {
            Byte(Format::kFrameMicros);
            Varint(ZigZag(difference));
        }
        return;
    }
    // _lastMicros stays as it was, so the next whole step is measured from the last whole one.
    Byte(Format::kFrameExact);
    Float(step);
}

void SessionWriter::Touch(int id, Vector2 position, bool down) {
    Byte(down ? Format::kTouchDown : Format::kTouchUp);
    // Going through 32 bits keeps a negative id at five bytes instead of ten.
    Varint(static_cast<uint32_t>(id));
    // All fingers share one last position, whatever their id.
    Position(position, _lastTouch);
}

void SessionWriter::Mouse(Vector2 position, bool down) {
    Byte(down ? Format::kMouseDown : Format::kMouseUp);
    Position(position, _lastMouse);
}

void SessionWriter::Wheel(float amount) {
    Byte(Format::kWheel);
    Float(amount);
}

void SessionWriter::Key(KeyCode key, bool down) {
    Byte(down ? Format::kKeyDown : Format::kKeyUp);
    Varint(static_cast<uint16_t>(key));
}

void SessionWriter::ReleaseAll() {
    Byte(Format::kReleaseAll);
}

void SessionWriter::Background(bool background) {
    Byte(background ? Format::kBackground : Format::kForeground);
}

void SessionWriter::Screen(int width, int height, float dpi) {
    Byte(Format::kScreen);
    Varint(static_cast<uint32_t>(std::max(width, 0)));
    Varint(static_cast<uint32_t>(std::max(height, 0)));
    Float(dpi);
}

void SessionWriter::TapObject(std::string_view path) {
    path = path.substr(0, Format::kMaxPathBytes);
    Byte(Format::kTapObject);
    Varint(path.size());
    _bytes.insert(_bytes.end(), path.begin(), path.end());
}

void SessionWriter::End(int64_t frames, int64_t events, uint64_t digest) {
    Byte(Format::kEnd);
    Varint(static_cast<uint64_t>(std::max<int64_t>(frames, 0)));
    Varint(static_cast<uint64_t>(std::max<int64_t>(events, 0)));
    U64(digest);
}

void SessionWriter::TakeBytes(std::vector<uint8_t>& out) {
    out.clear();
    // The swap hands the caller's old buffer back for the next records, so two buffers can take
    // turns without new allocations.
    out.swap(_bytes);
    _bytes.reserve(std::max<size_t>(out.capacity(), 4096));
}

}  // namespace Engine::Replay
