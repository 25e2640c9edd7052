/*
 * Maps progress from 0 to 1 onto an eased fraction, and converts between curves and their names.
 * Evaluate settles the ends and hands the rest to Raw, which derives most out and in-out forms
 * from a single in curve through OutOf and InOutOf. In-out Back has its own formula.
 */
#include "engine/animation/Easing.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Turns the in curve half a turn about (0.5, 0.5): Quad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float OutOf(float (*in)(float), float t) { return 1 - in(1 - t); }
// Joins a half-size in curve to its out form: Quad gives 0.125 at 0.25 and 0.875 at 0.75. The
// halves meet at 0.5 because in(1) is 1.
float InOutOf(float (*in)(float), float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Quint(float t) { return t * t * t * t * t; }
float Sine(float t) { return 1 - std::cos(t * kPi / 2); }
// With a positive overshoot the result is below 0 early on, so users of the value must accept
// fractions outside 0 to 1.
float Back(float t) { return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t; }

// The in-out Back curve uses a larger overshoot on each half, as the usual formulas do.
float InOutBack(float t) {
    constexpr float s = kBackOvershoot * 1.525f;
    if (t < 0.5f) return (2 * t) * (2 * t) * ((s + 1) * 2 * t - s) / 2;
    // Runs from -1 to 0 over this half; at -1 the result is (-1 + 2) / 2 = 0.5, where the first
    // half ends.
    const float u = 2 * t - 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}

struct Named {
    Ease ease;
    std::string_view name;
};

// Both name lookups search this table. A curve without a row would be named "Linear" by EaseName
// and be unknown to ParseEase.
constexpr std::array<Named, 16> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
}};

float Raw(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return Quad(t);
        case Ease::OutQuad:
            return OutOf(Quad, t);
        case Ease::InOutQuad:
            return InOutOf(Quad, t);
        case Ease::InCubic:
            return Cubic(t);
        case Ease::OutCubic:
            return OutOf(Cubic, t);
        case Ease::InOutCubic:
            return InOutOf(Cubic, t);
        case Ease::InQuint:
            return Quint(t);
        case Ease::OutQuint:
            return OutOf(Quint, t);
        case Ease::InOutQuint:
            return InOutOf(Quint, t);
        case Ease::InSine:
            return Sine(t);
        case Ease::OutSine:
            return OutOf(Sine, t);
        case Ease::InOutSine:
            return InOutOf(Sine, t);
        case Ease::InBack:
            return Back(t);
        case Ease::OutBack:
            return OutOf(Back, t);
        case Ease::InOutBack:
            return InOutBack(t);
    }
    return t;
}

}  // namespace

// A NaN fails the first comparison and gives 0, so Raw only sees values strictly between 0 and 1.
float Evaluate(Ease ease, float t) {
    // The ends are pinned so that a finished tween lands on its target without rounding drift.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Raw(ease, t);
}

std::string_view EaseName(Ease ease) {
    for (const auto& n : kNames)
        if (n.ease == ease) return n.name;
    return "Linear";
}

// The match is exact, including case: "inquad" gives nullopt.
std::optional<Ease> ParseEase(std::string_view name) {
    for (const auto& n : kNames)
        if (n.name == name) return n.ease;
    return std::nullopt;
}

}  // namespace engine
