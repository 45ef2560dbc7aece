#pragma once

#include <cstddef>

namespace Engine {

// The frame's passes walk thousands of objects that are each touched once a frame, so each
// one is a trip to memory; asking for the next few while the current one runs lets those trips
// overlap instead of queueing one behind the other. A hint only: nothing is read or changed.
inline void PrefetchLines(const void* at, int lines) {
    const char* p = static_cast<const char*>(at);
    for (int i = 0; i < lines; ++i)
        __builtin_prefetch(p + i * 64);
}

// How many entries ahead a pass asks for: far enough for the memory to answer in time, near
// enough that what arrives is still in the first-level cache when it is reached.
inline constexpr size_t kPrefetchAhead = 6;

}  // namespace Engine
