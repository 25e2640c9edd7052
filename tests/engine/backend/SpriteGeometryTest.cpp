/*
 * Checks the outlines FillOutline builds for partly filled sprites, as points that pair a position
 * in the box with a texture coordinate. Positions have y upwards while texture coordinates start
 * at the top left, so the box's upper left corner carries (0, 0).
 */
#include <gtest/gtest.h>

#include "engine/backend/sdl/SpriteGeometry.h"

using engine::SpriteFan;
using engine::SpriteFill;
using engine::Vec2;

namespace {

// The size is asserted first to keep the indexing in range. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void ExpectPoints(const SpriteFan& fan, std::vector<Vec2> local, const char* what) {
    ASSERT_EQ(fan.size(), local.size()) << what;
    for (size_t i = 0; i < local.size(); ++i) {
        EXPECT_NEAR(fan[i].local.x, local[i].x, 1e-4) << what << " point " << i;
        EXPECT_NEAR(fan[i].local.y, local[i].y, 1e-4) << what << " point " << i;
    }
}

TEST(SpriteGeometryTest, StraightFillsKeepTheLeftOrBottomPart) {
    const Vec2 lo{-50, -10}, hi{50, 10};
    auto h = engine::FillOutline(lo, hi, SpriteFill::Horizontal, 0.25f);
    ExpectPoints(h, {{-50, 10}, {-25, 10}, {-25, -10}, {-50, -10}}, "horizontal");
    EXPECT_EQ(h[0].uv, (Vec2{0, 0}));
    EXPECT_EQ(h[2].uv, (Vec2{0.25f, 1})) << "the texture is cut, not squeezed";
    // Half of the 20 high box is kept, so its top edge drops from 10 to 0, and the texture starts
    // at 0.5 there because its upper half is cut off.
    auto v = engine::FillOutline(lo, hi, SpriteFill::Vertical, 0.5f);
    ExpectPoints(v, {{-50, 0}, {50, 0}, {50, -10}, {-50, -10}}, "vertical");
    EXPECT_EQ(v[0].uv, (Vec2{0, 0.5f}));
    EXPECT_TRUE(engine::FillOutline(lo, hi, SpriteFill::Horizontal, 0).empty());
    EXPECT_EQ(engine::FillOutline(lo, hi, SpriteFill::Vertical, 7)[1].local, hi)
        << "amounts are clamped";
}

// A partial sweep starts with the centre and twelve o'clock, then lists the corners passed and the
// point where it stops. An eighth stops right on the corner (1, 1), which is not listed twice, so
// it has three points.
TEST(SpriteGeometryTest, RadialFillSweepsClockwiseFromTwelve) {
    const Vec2 lo{-1, -1}, hi{1, 1};
    ExpectPoints(engine::FillOutline(lo, hi, SpriteFill::Radial, 0.25f),
                 {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, "quarter");
    ExpectPoints(engine::FillOutline(lo, hi, SpriteFill::Radial, 0.5f),
                 {{0, 0}, {0, 1}, {1, 1}, {1, -1}, {0, -1}}, "half");
    ExpectPoints(engine::FillOutline(lo, hi, SpriteFill::Radial, 0.125f), {{0, 0}, {0, 1}, {1, 1}},
                 "eighth");
    ExpectPoints(engine::FillOutline(lo, hi, SpriteFill::Radial, 0.75f),
                 {{0, 0}, {0, 1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 0}}, "three quarters");
    EXPECT_EQ(engine::FillOutline(lo, hi, SpriteFill::Radial, 1).size(), 4u)
        << "a full sweep is the whole box";
    // The centre of this box is (2, 1), so a quarter sweep ends at (4, 1), and the centre takes
    // the middle of the texture.
    const auto quarter = engine::FillOutline({0, 0}, {4, 2}, SpriteFill::Radial, 0.25f);
    EXPECT_EQ(quarter.back().local, (Vec2{4, 1})) << "a wide box: three o'clock on its right edge";
    EXPECT_EQ(quarter.front().uv, (Vec2{0.5f, 0.5f}));
}

}  // namespace
