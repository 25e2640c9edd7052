/*
 * Tests a clock moved by hand and one that follows real time, both read through Seconds(). The
 * last test checks which one Platform uses: the injected clock when its options hold a pointer, a
 * MonotonicClock otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/platform/FakeClock.h"
#include "engine/platform/MonotonicClock.h"
#include "engine/platform/Platform.h"

namespace {

TEST(FakeClock, MovesOnlyWhenAdvanced) {
    engine::FakeClock clock(2.5);
    EXPECT_DOUBLE_EQ(clock.Seconds(), 2.5);
    EXPECT_DOUBLE_EQ(clock.Seconds(), 2.5);
    clock.Advance(0.075);
    clock.Advance(0.0);
    clock.Advance(5.0);
    EXPECT_DOUBLE_EQ(clock.Seconds(), 7.575);
}

TEST(FakeClock, RefusesToGoBackOrToNonFiniteSteps) {
    engine::FakeClock clock;
    clock.Advance(1.0);
    // A refused step must leave the time alone, so the clock still reads 1.0 after three throws.
    // NaN compares false with zero, so a plain "below zero" test would let it through.
    for (double step : {-0.001, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(clock.Advance(step), std::invalid_argument) << step;
    }
    EXPECT_DOUBLE_EQ(clock.Seconds(), 1.0);
}

TEST(MonotonicClock, StartsNearZeroAndNeverDecreases) {
    engine::MonotonicClock clock;
    double previous = clock.Seconds();
    EXPECT_GE(previous, 0.0);
    EXPECT_LT(previous, 1.0);
    for (int i = 0; i < 10000; ++i) {
        double now = clock.Seconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(PlatformClock, UsesTheInjectedClockWhenGiven) {
    engine::FakeClock fake(100.0);
    engine::Platform withFake({.clock = &fake});
    // Advancing after Platform is built shows that it reads through the pointer; a copy taken at
    // construction would still say 100.
    fake.Advance(5.0);
    EXPECT_DOUBLE_EQ(withFake.clock().Seconds(), 105.0);

    engine::Platform real({});
    EXPECT_NE(dynamic_cast<const engine::MonotonicClock*>(&real.clock()), nullptr);
}

}  // namespace
