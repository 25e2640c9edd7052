/*
 * Tests the seeded random source for repeatable sequences, correct bounds and an even spread.
 * Integer ranges leave out their upper end, while float ranges include both ends. The seeds are
 * fixed, so the statistical checks give the same result on each run and cannot fail by chance now
 * and then. Exact float bounds are checked through FloatAtStep, the mapping from a step number to
 * a value, because a random draw would seldom land on them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <ostream>
#include <vector>

#include "engine/platform/Random.h"

namespace {

using engine::Random;

TEST(Random, SameSeedGivesSameSequenceAndOtherSeedsDiffer) {
    Random a(42), b(42), c(43);
    int differences = 0;
    for (int i = 0; i < 200; ++i) {
        float fa = a.Range(0.0f, 100.0f);
        int ia = a.Range(0, 1000);
        EXPECT_EQ(fa, b.Range(0.0f, 100.0f));
        EXPECT_EQ(ia, b.Range(0, 1000));
        // Two seeds may give the same float now and then, so the test asks for more than 190
        // differences in 200 rounds and not for all of them.
        if (c.Range(0.0f, 100.0f) != fa) ++differences;
        // The result is dropped; the draw keeps c making the same calls as a and b.
        c.Range(0, 1000);
    }
    EXPECT_GT(differences, 190);
    EXPECT_EQ(a.seed(), 42u);
}

// Draws come straight from mt19937_64, which the standard fully specifies, through our own
// mapping; so a seed replays identically with any standard library.
TEST(Random, IntDrawsFollowTheStandardEngine) {
    Random random(2024);
    std::mt19937_64 reference(2024);
    // Each integer draw takes one raw 64-bit value and keeps its remainder. If a draw used up one
    // value more or less, the two sequences would drift apart from there on.
    for (int i = 0; i < 1000; ++i) {
        // Rejection only skips raw values below 2^64 mod 10 = 6, which never come up here.
        ASSERT_EQ(random.Range(0, 10), static_cast<int>(reference() % 10)) << "draw " << i;
    }
}

struct IntRangeCase {
    int min;
    int maxExclusive;

    friend void PrintTo(const IntRangeCase& c, std::ostream* out) {
        *out << "[" << c.min << ", " << c.maxExclusive << ")";
    }
};

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, StaysInsideAndReachesBothEnds) {
    auto [min, maxExclusive] = GetParam();
    Random random(7);
    bool sawMin = false, sawLast = false;
    for (int i = 0; i < 20000; ++i) {
        int r = random.Range(min, maxExclusive);
        ASSERT_GE(r, min);
        ASSERT_LT(r, maxExclusive);
        sawMin |= r == min;
        sawLast |= r == maxExclusive - 1;
    }
    // The width is worked out in long long because INT_MAX - INT_MIN overflows an int. Only narrow
    // ranges must show both ends: with 100 values, 20000 draws hit each about 200 times, but a
    // range of billions may well miss them.
    if (static_cast<long long>(maxExclusive) - min <= 100) {
        EXPECT_TRUE(sawMin);
        EXPECT_TRUE(sawLast);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{1, 4},
                                           IntRangeCase{0, 2}, IntRangeCase{-3, 3},
                                           IntRangeCase{0, 100}, IntRangeCase{INT_MIN, INT_MAX},
                                           IntRangeCase{-5, INT_MAX}));

TEST(Random, EmptyIntRangeGivesTheMinimum) {
    Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    // A range whose end lies below its start is treated as empty too, and gives the first
    // argument, not the smaller one.
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(Random, IntDrawsAreUniform) {
    Random random(99);
    constexpr int kBuckets = 6, kDraws = 60000;
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) ++counts[random.Range(0, kBuckets)];
    double chiSquare = 0;
    double expected = static_cast<double>(kDraws) / kBuckets;
    // Each bucket should hold 10000 draws, so one with 10100 adds 100 * 100 / 10000 = 1 to the
    // sum. A value that never came up reads as 0 from the map and still adds its full share.
    for (int b = 0; b < kBuckets; ++b) chiSquare += std::pow(counts[b] - expected, 2) / expected;
    // 5 degrees of freedom: 20.5 is the 0.1 % tail, so a fair source essentially never fails.
    EXPECT_LT(chiSquare, 20.5);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    EXPECT_EQ(Random::FloatAtStep(0.0f, 100.0f, 0), 0.0f);
    // Step kFloatSteps is itself valid, so there are kFloatSteps + 1 steps, and the last must give
    // the upper bound exactly, without rounding error.
    EXPECT_EQ(Random::FloatAtStep(0.0f, 100.0f, Random::kFloatSteps), 100.0f);
    EXPECT_EQ(Random::FloatAtStep(-2.5f, 7.25f, Random::kFloatSteps), 7.25f);
    EXPECT_FLOAT_EQ(Random::FloatAtStep(0.0f, 100.0f, Random::kFloatSteps / 2), 50.0f);
    // Bounds given high to low name the same range.
    EXPECT_EQ(Random::FloatAtStep(100.0f, 0.0f, 0), 0.0f);
    EXPECT_EQ(Random::FloatAtStep(100.0f, 0.0f, Random::kFloatSteps), 100.0f);
    EXPECT_EQ(Random::FloatAtStep(3.0f, 3.0f, 12345), 3.0f);
}

TEST(Random, FloatDrawsCoverTheRangeEvenly) {
    Random random(5);
    constexpr int kDraws = 100000;
    double sum = 0;
    int below63 = 0;
    for (int i = 0; i < kDraws; ++i) {
        float low = random.Range(0.0f, 100.0f);
        ASSERT_GE(low, 0.0f);
        ASSERT_LE(low, 100.0f);
        // Bounds given high to low must work for real draws as well, not only for FloatAtStep.
        float swapped = random.Range(1.0f, -1.0f);
        ASSERT_GE(swapped, -1.0f);
        ASSERT_LE(swapped, 1.0f);
        sum += low;
        below63 += low < 63.0f;
    }
    // The mean of 100000 even draws strays by about 0.09, and the share below 63 by about 0.0015,
    // so both tolerances leave more than five standard deviations of room.
    EXPECT_NEAR(sum / kDraws, 50.0, 0.5);
    EXPECT_NEAR(static_cast<double>(below63) / kDraws, 0.63, 0.01);
}

// The two calls follow each other directly, so a seed taken from a coarse clock alone would
// repeat.
TEST(Random, ClockSeedsDifferBetweenCalls) { EXPECT_NE(Random::ClockSeed(), Random::ClockSeed()); }

}  // namespace
