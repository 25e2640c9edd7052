#include "engine/RoutineFramePool.h"

#include <memory>
#include <new>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kPooledClasses = 32;  // frames up to 2 KiB are pooled, larger go to the heap
constexpr std::size_t kMaxSparePerClass = 256;

// Set once a thread's pool is gone, so that a frame freed during that thread's teardown goes
// straight back to the heap instead of into a destroyed list.
thread_local bool poolGone = false;

struct Pool {
    std::vector<void*> spare[kPooledClasses];
    ~Pool() {
        poolGone = true;
        for (auto& list : spare)
            for (void* frame : list) ::operator delete(frame);
    }
};

Pool& ThreadPool() {
    thread_local Pool pool;
    return pool;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kStep - 1) / kStep; }

}  // namespace

void* RoutineFramePool::Allocate(std::size_t bytes) {
    const std::size_t cls = ClassOf(bytes);
    if (cls < kPooledClasses && !poolGone) {
        auto& list = ThreadPool().spare[cls];
        if (!list.empty()) {
            void* frame = list.back();
            list.pop_back();
            return frame;
        }
        return ::operator new(cls * kStep);
    }
    return ::operator new(bytes);
}

void RoutineFramePool::Release(void* frame, std::size_t bytes) noexcept {
    const std::size_t cls = ClassOf(bytes);
    if (cls < kPooledClasses && !poolGone) {
        auto& list = ThreadPool().spare[cls];
        if (list.size() < kMaxSparePerClass) {
            try {
                list.push_back(frame);
                return;
            } catch (...) {
                // No room to keep it: give it back to the heap below.
            }
        }
    }
    ::operator delete(frame);
}

std::size_t RoutineFramePool::SpareCount() {
    std::size_t count = 0;
    if (poolGone) return count;
    for (const auto& list : ThreadPool().spare) count += list.size();
    return count;
}

}  // namespace engine
