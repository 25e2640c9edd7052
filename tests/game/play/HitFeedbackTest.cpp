/*
 * Checks what the player sees of a hit: the floating number and the shake of the sheet. The
 * placing, scaling and swing rules are first tested as plain functions with no scene, then real
 * hits are sent through OnHeroBulletArrival and the resulting nodes are measured as frames pass.
 * The scene tests rely on the same rules: numbers from one point must separate, and the picture
 * must return to its exact resting place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayFixture.h"
#include "game/play/HitShake.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::HitShake;
using tarvolin::PlayController;

TEST(FloatingNumberPlaces, AFlightMovesOnlyWhenItWouldMeetAnotherAndThenToAClearPlace) {
    using Flight = PlayController::NumberFlight;
    // The three points are where the flight starts, peaks and ends. The fifth value is its
    // starting time, so -5 in the cases below is a flight long over and 0.1 one that follows
    // closely.
    const Flight drawn{{0, 0, 0}, {0, 100, 0}, {60, 0, 0}, 20, 0, 1};
    // Moves all three points alike, which keeps the shape and timing of the flight.
    auto shifted = [](Flight f, engine::Vec3 by) {
        f.from = f.from + by;
        f.rise = f.rise + by;
        f.fall = f.fall + by;
        return f;
    };
    struct Case {
        const char* what;
        std::vector<Flight> others;
        bool moves;
    } cases[] = {
        {"alone", {}, false},
        {"beside a flight far off", {shifted(drawn, {300, 0, 0})}, false},
        {"one that left long ago and has landed",
         {{{0, 0, 0}, {0, 100, 0}, {60, 0, 0}, 20, -5, 1}},
         false},
        {"on the same path at the same time", {drawn}, true},
        {"a flight rising a little later over the same place",
         {{{0, 0, 0}, {10, 110, 0}, {70, 0, 0}, 20, 0.1f, 1}},
         true},
        {"two stacked on the same path", {drawn, shifted(drawn, {0, 40, 0})}, true},
    };
    for (const Case& c : cases) {
        const engine::Vec3 shift = PlayController::ClearFlight(drawn, c.others);
        EXPECT_EQ(shift.x != 0 || shift.y != 0, c.moves) << c.what;
        // Asking again from the shifted place must give no shift, which proves that the place
        // found is free against the same flights.
        const engine::Vec3 again = PlayController::ClearFlight(shifted(drawn, shift), c.others);
        EXPECT_TRUE(again.x == 0 && again.y == 0) << c.what << ": the place found is clear";
    }
    // A wall of numbers fills every place: the one meeting the fewest is taken, not a random one.
    std::vector<Flight> wall;
    // The wall reaches two lines beyond the lanes on both sides, so no lane is left free.
    for (int row = -2; row <= PlayController::kNumberLanes + 2; ++row)
        for (int col = -6; col <= 6; ++col)
            wall.push_back(
                shifted(drawn, {30.f * static_cast<float>(col),
                                PlayController::kNumberLine * static_cast<float>(row), 0}));
    const engine::Vec3 shift = PlayController::ClearFlight(drawn, wall);
    // Even with nothing free a shift comes back, and it stays within kNumberLanes lines up or
    // down.
    EXPECT_LE(std::abs(shift.y), PlayController::kNumberLine * PlayController::kNumberLanes);
}

TEST(FloatingNumberScale, LongNumbersShrinkToAboutEightDigitsWideDownToAFloor) {
    EXPECT_EQ(PlayController::NumberScale(2), 1.f);
    EXPECT_EQ(PlayController::NumberScale(8), 1.f);
    // Eight digits over the length gives the scale: 8 / 16 is 0.5. For 30 digits that would be
    // about 0.27, so the floor of 0.45 holds.
    EXPECT_FLOAT_EQ(PlayController::NumberScale(16), 0.5f);
    EXPECT_FLOAT_EQ(PlayController::NumberScale(30), 0.45f) << "still readable";
}

TEST(FloatingNumberPlaces, AThickStreamIsDrawnSmallerAndNoNumberLeavesTheField) {
    EXPECT_EQ(PlayController::CrowdScale(0), 1.f);
    EXPECT_EQ(PlayController::CrowdScale(6), 1.f);
    EXPECT_LT(PlayController::CrowdScale(10), 1.f);
    // Up to six numbers keep full size, then the scale falls until it stops at 0.65.
    EXPECT_EQ(PlayController::CrowdScale(100), 0.65f);
    struct Case {
        // The number's edge is held within 352 of the centre: 340 with half width 50 moves to 352
        // - 50 = 302, and -400 with 100 to -252. One too wide to fit, such as half width 500, is
        // centred.
        float x, halfWidth, expected;
    } cases[] = {{0, 50, 0}, {340, 50, 302}, {-400, 100, -252}, {200, 500, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PlayController::KeepOnCanvas({c.x, 7, 0}, c.halfWidth).x, c.expected)
            << c.x << " " << c.halfWidth;
}

TEST(HitShakeMotion, SwingsAndSettlesAtRestAndFastHitsShakeLess) {
    const float a = HitShake::Amplitude(0);
    EXPECT_EQ(a, HitShake::kLargest);
    EXPECT_LT(HitShake::Amplitude(8), a / 2) << "a stream of hits trembles";
    float largest = 0;
    // Samples the whole swing finely, because it crosses zero and a single moment could miss the
    // movement.
    for (float t = 0; t <= HitShake::kSeconds; t += 0.005f)
        largest = std::max(largest, std::abs(HitShake::Offset(a, t)));
    EXPECT_GT(largest, a / 2);
    EXPECT_LE(largest, a);
    // Exactly zero, not nearly: any remainder would leave the picture displaced after the shake.
    EXPECT_EQ(HitShake::Offset(a, HitShake::kSeconds), 0.f);
}

class HitFeedback : public PlayTest {
protected:
    void SetUp() override {
        Play();
        controller->itemProbaility = 0;
    }
    // The shake sits on the sheet's first child, so the sheet node itself is not what gets
    // measured.
    engine::Node& SheetPicture() {
        return *playView->Find({"SteelSheetRoot", "SteelSheet"}).Child(0);
    }
};

TEST_F(HitFeedback, AHitShakesTheSheetPictureWhichComesBackToWhereItRested) {
    engine::Node& picture = SheetPicture();
    const engine::Vec3 rest = picture.localPosition();
    ASSERT_NE(picture.GetComponent<HitShake>(), nullptr);
    controller->OnHeroBulletArrival(BigInteger(5), {0, 0, 0});
    float moved = 0;
    // The largest of several frames is kept, since any one of them may catch the picture passing
    // its resting place.
    for (int f = 0; f < 6; ++f) {
        Frame();
        moved = std::max(moved, std::abs(picture.localPosition().x - rest.x));
        EXPECT_EQ(picture.localPosition().y, rest.y) << "only sideways";
    }
    EXPECT_GT(moved, 1.f);
    Seconds(0.3);
    EXPECT_EQ(picture.localPosition().x, rest.x);
    EXPECT_EQ(record().steel, BigInteger(5)) << "the pay is the hit's, shake or not";
}

TEST_F(HitFeedback, NumbersOfHitsTogetherRiseToDifferentPlaces) {
    // Three hits at one point with no frame between them are the hardest case, as nothing but the
    // placing rule can separate their numbers.
    for (int i = 0; i < 3; ++i) controller->OnHeroBulletArrival(BigInteger(10), {0, 0, 0});
    Seconds(0.45);  // near the top of their rise
    std::vector<engine::Vec3> shown;
    for (auto* t : controller->effectTextList) {
        if (!t->node().activeSelf()) continue;
        // Where the label is drawn: the middle of its rectangle.
        const engine::RectLayout& rect = t->node().rect();
        // The pivot is the node's origin, so the middle lies (0.5 - pivot) x size away: nothing
        // for a centred pivot, half the height up for a pivot at the bottom.
        const engine::Vec2 middle = t->node().WorldMatrix().Apply(
            {(0.5f - rect.pivot.x) * rect.size.x, (0.5f - rect.pivot.y) * rect.size.y});
        shown.push_back({middle.x, middle.y, 0});
    }
    ASSERT_EQ(shown.size(), 3u);
    // Being clear along one axis is enough: more than 30 apart sideways or more than 20 in height.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_TRUE(std::abs(shown[i].x - shown[j].x) > 30 ||
                        std::abs(shown[i].y - shown[j].y) > 20)
                << "numbers " << i << " and " << j << " overlap";
}

}  // namespace
