#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Replay/SessionFormat.h"

namespace Engine::Replay {

// Turns a session into the file's bytes, appended to `bytes()`. The caller takes them away
// (TakeBytes) as often as it likes; what it takes is always whole records, so a file cut
// between two takes still reads up to the cut.
class SessionWriter {
  public:
    // Starts the stream with the header. Entries and the label beyond the format's limits are
    // left out (they never come from a player, only from the game itself).
    explicit SessionWriter(const SessionHeader& header);

    void Frame(float step);
    void Touch(int id, Vector2 position, bool down);
    void Mouse(Vector2 position, bool down);
    void Wheel(float amount);
    void Key(KeyCode key, bool down);
    void ReleaseAll();
    void Background(bool background);
    void Screen(int width, int height, float dpi);
    // A tap the program made itself on an object (paths longer than the format allows are cut).
    void TapObject(std::string_view path);
    void End(int64_t frames, int64_t events, uint64_t digest);

    const std::vector<uint8_t>& bytes() const { return _bytes; }
    // Forgets what was written after the first `size` bytes not yet taken.
    void Drop(size_t size) {
        if (size < _bytes.size())
            _bytes.resize(size);
    }
    // Moves the bytes written since the last take into `out` (which is cleared first).
    void TakeBytes(std::vector<uint8_t>& out);
    int64_t frames() const { return _frames; }

    // The step a frame gets when it was recorded as whole microseconds.
    static float StepFromMicros(int64_t micros) {
        return static_cast<float>(static_cast<double>(micros) * 1e-6);
    }

  private:
    void Byte(uint8_t b) { _bytes.push_back(b); }
    void Varint(uint64_t v);
    void Float(float f);
    void U64(uint64_t v);
    void Position(Vector2 p, Vector2& last);

    std::vector<uint8_t> _bytes;
    float _lastStep = -1.0f;
    int64_t _lastMicros = 16667;
    Vector2 _lastTouch;
    Vector2 _lastMouse;
    int64_t _frames = 0;
};

// Zigzag: small negative and positive numbers both become small unsigned ones.
inline uint64_t ZigZag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
inline int64_t UnZigZag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

}  // namespace Engine::Replay
