/*
 * Holds one generator state of four 32-bit words for the whole process. Each draw goes through
 * NextUInt and advances that state, so the order of calls decides the results as much as the seed
 * does. Until it is seeded, the sequence starts from the fixed words below.
 */
#include "engine/Random/Random.h"

#include <random>

namespace Engine {

namespace {
struct GeneratorState {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};
};
GeneratorState& Generator() {
    static GeneratorState state;
    return state;
}
// Needs k from 1 to 31: with k = 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void Random::InitState(uint32_t seed) {
    uint64_t x = seed;
    GeneratorState& st = Generator();
    for (auto& v : st.s)
        v = SplitMix(x);
    // From an all-zero state, NextUInt's xors, shifts and rotation would yield nothing but zeros.
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0)
        st.s[0] = 1;
}

void Random::Randomize() {
    std::random_device rd;
    InitState(rd());
}

uint32_t Random::NextUInt() {
    uint32_t* s = Generator().s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::value() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = value();
    float r = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding must never step past either end.
    if (minInclusive <= maxInclusive) {
        if (r < minInclusive)
            r = minInclusive;
        if (r > maxInclusive)
            r = maxInclusive;
    }
    return r;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened first, because the span may not fit an int32_t: the full range gives 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: no modulo bias.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, the number of low halves to reject so that each result keeps
        // equally many inputs. For span 6 it is 4. The division is paid only when low < span, as
        // the threshold is always below span.
        const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

}  // namespace Engine
