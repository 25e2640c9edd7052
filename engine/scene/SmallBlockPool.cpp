#include "engine/scene/SmallBlockPool.h"

#include <memory>
#include <new>
#include <vector>

#include "engine/platform/AddressSanitizer.h"

namespace engine {
namespace {

constexpr bool kPooling = !kAddressSanitizer;

constexpr std::size_t kStep = 64;
constexpr std::size_t kPooledClasses = 32;  // blocks up to 2 KiB are pooled, larger go to the heap
constexpr std::size_t kMaxSparePerClass = 256;

// Set once a thread's pool is gone, so that a block freed during that thread's teardown goes
// straight back to the heap instead of into a destroyed list.
thread_local bool poolGone = false;

struct Pool {
    std::vector<void*> spare[kPooledClasses];
    ~Pool() {
        poolGone = true;
        for (auto& list : spare)
            for (void* block : list) ::operator delete(block);
    }
};

Pool& ThreadPool() {
    thread_local Pool pool;
    return pool;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kStep - 1) / kStep; }

}  // namespace

bool SmallBlockPool::Enabled() { return kPooling; }

void* SmallBlockPool::Allocate(std::size_t bytes) {
    const std::size_t cls = ClassOf(bytes);
    if (kPooling && cls < kPooledClasses && !poolGone) {
        auto& list = ThreadPool().spare[cls];
        if (!list.empty()) {
            void* block = list.back();
            list.pop_back();
            return block;
        }
        return ::operator new(cls * kStep);
    }
    return ::operator new(bytes);
}

void SmallBlockPool::Release(void* block, std::size_t bytes) noexcept {
    const std::size_t cls = ClassOf(bytes);
    if (kPooling && cls < kPooledClasses && !poolGone) {
        auto& list = ThreadPool().spare[cls];
        if (list.size() < kMaxSparePerClass) {
            try {
                list.push_back(block);
                return;
            } catch (...) {
                // No room to keep it: give it back to the heap below.
            }
        }
    }
    ::operator delete(block);
}

std::size_t SmallBlockPool::SpareCount() {
    std::size_t count = 0;
    if (poolGone) return count;
    for (const auto& list : ThreadPool().spare) count += list.size();
    return count;
}

}  // namespace engine
