/*
 * Tests how rectangles are handed out of a square page and taken back. One test churns the page
 * with a repeatable pseudo-random sequence and compares each new spot with those still held; the
 * other two fill small pages exactly, so that the reuse of freed room shows in the coordinates.
 * Allocate can come back empty, so its result is tested before it is read, and the spot it gave is
 * what Free takes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/ShelfAllocator.h"

namespace {

using Spot = engine::ShelfAllocator::Spot;

// The comparisons are strict, so spots that merely share an edge do not overlap: one spanning x 0
// to 32 leaves 32 free for the next.
bool Overlap(const Spot& a, const Spot& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Labels come and go as counters tick: thousands of rectangles of mixed sizes are handed out
// and taken back, a few dozen held at a time.
TEST(ShelfAllocatorTest, RectanglesComingAndGoingNeverOverlapNorRunOutOfRoom) {
    constexpr int kSide = 512;
    engine::ShelfAllocator page(kSide);
    std::vector<Spot> live;
    // A fixed seed repeats the same sequence on each run, so a failing step number can be
    // reproduced.
    unsigned seed = 7;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        // The lowest bit of such a generator simply alternates; shifting by 8 keeps next(2) from
        // doing the same.
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    for (int step = 0; step < 20000; ++step) {
        // At 24 held a spot is always freed, which bounds live; below that a coin decides. The
        // check for empty comes first because next(0) would divide by zero.
        if (!live.empty() && (live.size() >= 24 || next(2) == 0)) {
            const size_t gone = static_cast<size_t>(next(static_cast<int>(live.size())));
            page.Free(live[gone]);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(gone));
            continue;
        }
        const int w = 2 + next(160), h = 10 + next(40);
        const auto spot = page.Allocate(w, h);
        // At most 24 of 168 x 56 rounded: under a quarter of the page is ever held.
        ASSERT_TRUE(spot) << "step " << step << ": no room for " << w << "x" << h << " with "
                          << live.size() << " held";
        EXPECT_TRUE(spot->w >= w && spot->h >= h) << step;
        EXPECT_TRUE(spot->x >= 0 && spot->y >= 0 && spot->x + spot->w <= kSide &&
                    spot->y + spot->h <= kSide)
            << step;
        for (const Spot& other : live) ASSERT_FALSE(Overlap(*spot, other)) << "step " << step;
        live.push_back(*spot);
        ASSERT_EQ(page.spotsInUse(), static_cast<int>(live.size()));
    }
    for (const Spot& spot : live) page.Free(spot);
    EXPECT_EQ(page.spotsInUse(), 0);
    EXPECT_TRUE(page.Allocate(kSide, kSide)) << "an emptied page is whole again";
}

// The Fits checks show 30 rounded up to 32, so three spots span the 96 wide page. Freeing the
// first two leaves 64, just what the wide request needs, but only if they are joined.
TEST(ShelfAllocatorTest, FreedRoomJoinsTheRoomBesideIt) {
    engine::ShelfAllocator page(96);
    const auto a = page.Allocate(30, 20), b = page.Allocate(30, 20), c = page.Allocate(30, 20);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->y, c->y) << "one height shares a shelf";
    EXPECT_TRUE(engine::ShelfAllocator::Fits(*a, 32, 17)) << "a little wider fits its spot";
    EXPECT_FALSE(engine::ShelfAllocator::Fits(*a, 33, 20));
    page.Free(*a);
    page.Free(*b);
    const auto wide = page.Allocate(64, 20);
    ASSERT_TRUE(wide) << "two freed neighbours take one twice as wide";
    EXPECT_EQ(wide->x, a->x);
    EXPECT_EQ(wide->y, a->y);
}

TEST(ShelfAllocatorTest, AnEmptiedShelfIsSplitForAnotherHeight) {
    // The heights 24, 24 and 16 add up to 64, so no room is left for even an 8x8 spot. The freed
    // middle shelf of 24 is then used up by 8 and 16.
    engine::ShelfAllocator page(64);
    const auto top = page.Allocate(64, 24), middle = page.Allocate(64, 24);
    const auto bottom = page.Allocate(64, 16);
    ASSERT_TRUE(top && middle && bottom);
    EXPECT_FALSE(page.Allocate(8, 8)) << "the page is full";
    page.Free(*middle);
    const auto a = page.Allocate(64, 8), b = page.Allocate(64, 16);
    ASSERT_TRUE(a && b) << "the emptied shelf holds an 8 and a 16 tall row";
    EXPECT_EQ(a->y, middle->y);
    EXPECT_EQ(b->y, middle->y + 8);
    page.Free(*top);
    page.Free(*a);
    page.Free(*b);
    page.Free(*bottom);
    EXPECT_TRUE(page.Allocate(64, 64)) << "emptied shelves join up again";
}

}  // namespace
