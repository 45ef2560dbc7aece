#pragma once

#include <cstdint>

namespace Engine {

// The one random source shared by the whole program. Our own generator (xoshiro128**)
// rather than <random> distributions, so a seed gives the same game on every compiler.
class Random {
  public:
    static void InitState(uint32_t seed);
    // Seeds from std::random_device; the game does this once at start.
    static void Randomize();

    // Float draw with both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // Integer draw with the upper end excluded; answers min when max <= min.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Float in [0, 1], both ends included.
    static float value();

    static uint32_t NextUInt();
};

}  // namespace Engine
