/*
 * Fills atlas pages with rectangles and checks the spots handed out: inside the page, apart from
 * each other and reasonably dense. A second test uses a tiny page whose layout can be followed by
 * hand, to see what a full page still takes and what it refuses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/AtlasPacker.h"

namespace {

struct Placed {
    int x, y, w, h;
};

// Edges that merely touch do not count: with a at x = 0, 50 wide, and b at x = 50, the test 50 <
// 50 is false.
bool Overlap(const Placed& a, const Placed& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(AtlasPackerTest, PlacementsStayOnThePageAndNeverOverlap) {
    engine::AtlasPacker packer(256);
    std::vector<Placed> placed;
    // Mixed sizes, as a screen's art comes, until the page is full.
    const int sizes[][2] = {{50, 50}, {20, 30}, {100, 40}, {50, 48}, {8, 8}, {60, 25}, {33, 90}};
    // One round asks for 14034 pixels of a page of 65536, so 40 rounds ask for over eight times
    // its area and many requests are refused.
    for (int round = 0; round < 40; ++round)
        for (const auto& s : sizes)
            if (auto spot = packer.Place(s[0], s[1]))
                placed.push_back({spot->x, spot->y, s[0], s[1]});
    ASSERT_GT(placed.size(), 20u);
    long area = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= 256 && p.y + p.h <= 256) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(p, placed[j])) << i << " and " << j;
        area += static_cast<long>(p.w) * p.h;
    }
    EXPECT_GT(area, 256 * 256 / 2) << "a full page holds art over at least half its area";
}

TEST(AtlasPackerTest, AFullPageStillTakesWhatFitsAndRefusesTheRest) {
    engine::AtlasPacker packer(100);
    // The two shelves use up the height, 60 + 40 = 100. The second has 50 pixels of width left,
    // too few for 60 but enough for 10.
    ASSERT_TRUE(packer.Place(100, 60));
    ASSERT_TRUE(packer.Place(50, 40));
    EXPECT_FALSE(packer.Place(60, 40)) << "no shelf has 60 pixels of room";
    EXPECT_TRUE(packer.Place(10, 5)) << "a small one goes on a taller shelf with room";
    EXPECT_FALSE(packer.Place(101, 1));
    EXPECT_FALSE(packer.Place(0, 5));
}

}  // namespace
