// Counts heap allocations while tweens run, so a step that allocates is caught.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement operators below pair malloc with free on purpose; GCC cannot see that through
// inlined new-expressions.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "SceneFixture.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Every form is replaced, so that no allocation made through another form (array, nothrow,
// aligned) reaches the default operators and is freed here with the wrong function, which the
// address sanitizer reports as a mismatch.
namespace {
void Count() {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

void* operator new(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
    Count();
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

class TweenAllocation : public TweenSceneTest {};

TEST_F(TweenAllocation, RunningTweensStepWithoutAllocating) {
    for (int i = 0; i < 100; ++i) {
        engine::Node& node = Add("Bullet");
        tweens().Path(node, {{10, 20, 0}, {30, -10, 0}, {50, 80, 0}}, 10.0f,
                      engine::Ease::OutQuint);
        tweens().Scale(node, {2, 2, 2}, 10.0f, engine::Ease::OutBack);
    }
    Frame(0.02f);  // the scene's own first-frame work
    allocations = 0;
    counting = true;
    for (int i = 0; i < 100; ++i) tweens().Step(0.02f);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(tweens().RunningCount(), 200u);
}

}  // namespace
