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

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
