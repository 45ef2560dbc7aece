#include "engine/Routines/RoutineFramePool.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PARCEL_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PARCEL_POOL_ASAN 1
#endif
#endif

#ifdef PARCEL_POOL_ASAN
#include <sanitizer/asan_interface.h>
// A free frame stays poisoned, so resuming or touching a finished routine is still caught.
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine {

namespace {

// Fine classes every 32 bytes up to 512 (most frames), then powers of two up to the largest.
constexpr std::size_t kGrain = 32;
constexpr std::size_t kFineLimit = 512;
constexpr std::size_t kFineClasses = kFineLimit / kGrain;
constexpr std::size_t kClassCount = kFineClasses + 3;  // 1024, 2048, 4096
static_assert((std::size_t{kFineLimit} << 3) == RoutineFramePool::kLargestClass);

constexpr std::size_t kFirstChunkBytes = 4096;
constexpr std::size_t kLargestChunkBytes = 256 * 1024;

std::size_t ClassOf(std::size_t bytes) {
    if (bytes <= kFineLimit)
        return bytes == 0 ? 0 : (bytes - 1) / kGrain;
    std::size_t c = kFineClasses;
    for (std::size_t size = kFineLimit * 2; size < bytes; size *= 2)
        ++c;
    return c;
}

std::size_t ClassSize(std::size_t c) {
    return c < kFineClasses ? (c + 1) * kGrain : kFineLimit << (c - kFineClasses + 1);
}

struct SizeClass {
    std::vector<void*> free;  // reserved to hold every block, so freeing never allocates
    std::size_t blocks = 0;
};

struct Pool {
    std::mutex mutex;
    SizeClass classes[kClassCount];
    std::vector<void*> chunks;
    std::size_t inUse = 0;
    std::size_t largeInUse = 0;

    void Grow(std::size_t c) {
        SizeClass& sc = classes[c];
        const std::size_t size = ClassSize(c);
        // Each chunk doubles the class (within bounds): few chunks for many frames.
        const std::size_t minBlocks = std::max<std::size_t>(8, kFirstChunkBytes / size);
        const std::size_t maxBlocks = std::max<std::size_t>(minBlocks, kLargestChunkBytes / size);
        const std::size_t count = std::clamp(sc.blocks, minBlocks, maxBlocks);
        if (chunks.size() == chunks.capacity())
            chunks.reserve(std::max<std::size_t>(16, chunks.capacity() * 2));
        sc.free.reserve(sc.blocks + count);
        const std::size_t bytes = size * count;
        // Cache-line aligned: a 64-byte frame then takes exactly one line.
        auto* chunk = static_cast<unsigned char*>(::operator new (bytes, std::align_val_t{64}));
        chunks.push_back(chunk);
        POOL_POISON(chunk, bytes);
        // Highest address first on the stack, so frames made in a row lie in address order.
        for (std::size_t i = count; i-- > 0;)
            sc.free.push_back(chunk + i * size);
        sc.blocks += count;
    }
};

// Never destroyed: frames may still be freed while other statics are torn down at exit,
// and the chunks stay reachable for leak checkers through this pointer.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t bytes) {
    if (bytes > kLargestClass) {
        void* p = ::operator new(bytes);
        Pool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        ++pool.largeInUse;
        return p;
    }
    const std::size_t c = ClassOf(bytes);
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    SizeClass& sc = pool.classes[c];
    if (sc.free.empty())
        pool.Grow(c);
    void* p = sc.free.back();
    sc.free.pop_back();
    ++pool.inUse;
    POOL_UNPOISON(p, ClassSize(c));
    return p;
}

void RoutineFramePool::Free(void* frame, std::size_t bytes) noexcept {
    if (!frame)
        return;
    Pool& pool = ThePool();
    if (bytes > kLargestClass) {
        ::operator delete(frame);
        std::lock_guard lock(pool.mutex);
        --pool.largeInUse;
        return;
    }
    const std::size_t c = ClassOf(bytes);
    POOL_POISON(frame, ClassSize(c));
    std::lock_guard lock(pool.mutex);
    pool.classes[c].free.push_back(frame);
    --pool.inUse;
}

RoutineFramePool::Stats RoutineFramePool::stats() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return {pool.chunks.size(), pool.inUse, pool.largeInUse};
}

}  // namespace Engine
