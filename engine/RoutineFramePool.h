#pragma once

#include <cstddef>

namespace engine {

// Recycles the memory of finished coroutine frames, so that a routine started on every hit
// (a floating number's flight, a touch effect's wait) costs no heap allocation once warm.
// Frames are grouped by size in steps of 64 bytes; each thread has its own pool.
class RoutineFramePool {
public:
    static void* Allocate(std::size_t bytes);
    static void Release(void* frame, std::size_t bytes) noexcept;
    // Frames waiting for reuse (for tests).
    static std::size_t SpareCount();
};

}  // namespace engine
