#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Engine::Replay {

// 64-bit FNV-1a: a fingerprint of content and event logs, to tell "the same" from "changed".
// Not a defence against anyone making two files alike on purpose; nothing here needs one.
class Digest {
  public:
    static constexpr uint64_t kStart = 0xcbf29ce484222325ull;

    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            _value ^= p[i];
            _value *= 0x100000001b3ull;
        }
    }
    void Add(std::string_view text) { Add(text.data(), text.size()); }
    void AddU64(uint64_t v) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i)
            b[i] = static_cast<unsigned char>(v >> (8 * i));
        Add(b, sizeof b);
    }
    uint64_t value() const { return _value; }

  private:
    uint64_t _value = kStart;
};

}  // namespace Engine::Replay
