#pragma once

#include <cstddef>

namespace Engine {

// Where routine coroutine frames live. Frames are recycled by size class, so a routine that
// starts a child or a short helper every frame stops touching the heap once warm, and frames
// started together sit close together in memory. Memory once taken is kept for the program's
// life (it is reused, never returned); frames larger than the biggest class go to the heap.
// Safe to use from any thread, though the scheduler itself runs on one.
class RoutineFramePool {
  public:
    static void* Allocate(std::size_t bytes);
    static void Free(void* frame, std::size_t bytes) noexcept;

    // The largest frame served from the pool.
    static constexpr std::size_t kLargestClass = 4096;

    struct Stats {
        std::size_t chunks = 0;       // blocks of memory taken from the heap for the pool
        std::size_t framesInUse = 0;  // pooled frames handed out and not yet freed
        std::size_t largeInUse = 0;   // frames too large for the pool, live on the heap
    };
    static Stats stats();
};

}  // namespace Engine
