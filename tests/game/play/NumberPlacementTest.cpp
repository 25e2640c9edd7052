#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "game/play/NumberPlacement.h"

namespace {

using tarvolin::NumberPlacement;
using Flight = NumberPlacement::Flight;

Flight Moved(Flight f, engine::Vec3 by) {
    f.from = f.from + by;
    f.rise = f.rise + by;
    f.fall = f.fall + by;
    return f;
}

Flight Sized(Flight f, float size) {
    f.halfWidth *= size;
    f.halfHeight *= size;
    return f;
}

// A lattice of small numbers on the new one's own path at the same time, `across` by `up`
// apart (off the grid's own steps), past every place the new one may try.
std::vector<Flight> Wall(const Flight& drawn, float across, float up) {
    std::vector<Flight> wall;
    for (int row = -3; row <= 12; ++row)
        for (int col = -9; col <= 9; ++col) {
            Flight other =
                Moved(drawn, {across * static_cast<float>(col), up * static_cast<float>(row), 0});
            other.halfWidth = other.halfHeight = 12;
            wall.push_back(other);
        }
    return wall;
}

// With no place clear at full size, the sizes are tried largest first: the first with a clear
// place takes it, and when none has one, the size and place covering the others least are
// taken, as no size alone would cover less.
TEST(NumberPlacementSizes, TheFirstSizeWithAClearPlaceElseTheLeastCoveringOfAll) {
    const Flight drawn{{0, 0, 0}, {0, 100, 0}, {60, 0, 0}, 20, 0, 1};
    const std::array<float, 3> sizes{1.f, 0.8f, 0.65f};
    struct Case {
        float across, up;
        float size;  // 0: none has a clear place
    } cases[] = {{73.3f, 61.7f, 0.8f}, {63.3f, 61.7f, 0.65f}, {48, 48, 0}, {65.3f, 61.7f, 0}};
    for (const Case& c : cases) {
        const std::vector<Flight> wall = Wall(drawn, c.across, c.up);
        NumberPlacement placement;
        const NumberPlacement::Place place = placement.Find(drawn, wall, sizes);
        std::array<NumberPlacement::Place, sizes.size()> alone{};
        for (size_t i = 0; i < sizes.size(); ++i)
            alone[i] = placement.Find(drawn, wall, std::span(&sizes[i], 1));
        EXPECT_GT(alone[0].cover, 0) << c.across << " x " << c.up << ": full size has no place";
        if (c.size > 0) {
            EXPECT_EQ(place.size, c.size) << c.across << " x " << c.up;
            EXPECT_EQ(place.cover, 0) << c.across << " x " << c.up;
            // Drawn there at that size, the number is clear where it is.
            const Flight there = NumberPlacement::Shifted(Sized(drawn, place.size), place.shift);
            constexpr std::array<float, 1> kOwnSize{1.f};
            const NumberPlacement::Place again = placement.Find(there, wall, kOwnSize);
            EXPECT_TRUE(again.shift.x == 0 && again.shift.y == 0 && again.cover == 0)
                << c.across << " x " << c.up;
        } else {
            EXPECT_GT(place.cover, 0) << c.across << " x " << c.up;
            for (size_t i = 0; i < sizes.size(); ++i) {
                EXPECT_LE(place.cover, alone[i].cover) << c.across << " x " << c.up;
                if (alone[i].size == place.size) {
                    EXPECT_EQ(alone[i].cover, place.cover) << c.across << " x " << c.up;
                    EXPECT_TRUE(alone[i].shift == place.shift) << c.across << " x " << c.up;
                }
            }
        }
    }
}

}  // namespace
