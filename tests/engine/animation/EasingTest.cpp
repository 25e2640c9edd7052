/*
 * Pins the easing curves by value. A table compares Evaluate with worked results inside the range,
 * a loop over the enum checks the ends, the clamping and the trip from value to name and back, and
 * a fine sweep measures how far OutBack goes past its target. The tests share no state beyond the
 * constant table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Easing.h"

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values of the usual formulas at telling points (Back overshoot 1.70158).
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::Linear, 0.8f, 0.8f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::OutQuint, 0.2f, 0.67232f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    // 1 + 2.70158 (t-1)^3 + 1.70158 (t-1)^2 at t = 0.8: above the target, as the press needs.
    {Ease::OutBack, 0.8f, 1.0464506f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
};

TEST(Easing, MatchesTheUsualFormulasAtKeyPoints) {
    for (const auto& c : kCases)
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << engine::EaseName(c.ease) << " at " << c.t;
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    // The cast from int needs the enumerators to be contiguous from 0 with InOutBack last; a curve
    // placed after it would go untested. The ends are compared exactly, so a rounding error in a
    // formula at t = 1 fails here.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBack); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(engine::Evaluate(ease, 0.f), 0.f) << engine::EaseName(ease);
        EXPECT_EQ(engine::Evaluate(ease, 1.f), 1.f) << engine::EaseName(ease);
        EXPECT_EQ(engine::Evaluate(ease, -0.5f), 0.f) << engine::EaseName(ease);
        EXPECT_EQ(engine::Evaluate(ease, 3.f), 1.f) << engine::EaseName(ease);
        // NaN compares false with everything, so a clamp made of plain comparisons may let it
        // through; it has to give the start value.
        EXPECT_EQ(engine::Evaluate(ease, std::nanf("")), 0.f) << engine::EaseName(ease);
        EXPECT_EQ(engine::ParseEase(engine::EaseName(ease)), ease);
    }
    EXPECT_FALSE(engine::ParseEase("outback").has_value());
    EXPECT_FALSE(engine::ParseEase("").has_value());
}

TEST(Easing, OutBackOvershootsAboutTenPercentBeforeSettling) {
    float peak = 0;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, engine::Evaluate(Ease::OutBack, i / 1000.f));
    // The slope is zero at t - 1 = -0.42, so the peak lies near t = 0.58 with a value of about
    // 1.100.
    EXPECT_NEAR(peak, 1.1f, 0.01f);
}

}  // namespace
