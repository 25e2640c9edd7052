#pragma once

#include <cstddef>

namespace engine {

// Recycles small blocks of memory that are made and freed at a steady rate (coroutine frames,
// big number values), so that the work of a hit costs no heap allocation once warm. Blocks are
// grouped by size in steps of 64 bytes; each thread has its own pool, and a block may be freed
// on any thread. Release must be given the size that Allocate was asked for.
class SmallBlockPool {
public:
    static void* Allocate(std::size_t bytes);
    static void Release(void* block, std::size_t bytes) noexcept;
    // False in address-sanitized builds, where every block goes to the heap so that the
    // sanitizer still sees a use after free.
    static bool Enabled();
    // Blocks of this thread waiting for reuse (for tests).
    static std::size_t SpareCount();
};

}  // namespace engine
