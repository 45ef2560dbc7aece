#pragma once

// Counts every heap allocation of the program so a benchmark can prove a warm frame allocates
// nothing. Replaces the global allocator: include it in exactly one file of a bench program.

#include <cstddef>
#include <cstdlib>
#include <new>

inline size_t gAllocations = 0;

// g++ pairs the free() below with the new-expressions it inlines and warns about a mismatch that
// is not there: these replacements are the one allocator of the whole program.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
