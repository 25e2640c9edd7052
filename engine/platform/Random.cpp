/*
 * Maps raw 64-bit Mersenne Twister output to float and integer ranges. Both Range overloads draw
 * through Below, which may consume more than one raw value, while FloatAtStep is a pure function
 * of its arguments. Changing how many draws a call makes shifts the rest of a seeded sequence.
 */
#include "engine/platform/Random.h"

#include <algorithm>
#include <chrono>

namespace engine {

Random::Random(std::uint64_t seed) : seed_(seed), engine_(seed) {}

std::uint64_t Random::ClockSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::steady_clock::now().time_since_epoch();
    // Mixing two clocks keeps two runs started in the same wall-clock tick apart.
    return static_cast<std::uint64_t>(
               std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) ^
           (static_cast<std::uint64_t>(ticks.count()) * 0x9E3779B97F4A7C15ull);
}

float Random::Range(float min, float max) {
    return FloatAtStep(min, max, static_cast<std::uint32_t>(Below(std::uint64_t{kFloatSteps} + 1)));
}

int Random::Range(int min, int maxExclusive) {
    // An empty range returns without drawing, so it leaves the sequence where it was.
    if (maxExclusive <= min) return min;
    // Widened first because the span can exceed an int: INT_MIN to INT_MAX gives 4294967295.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(Below(span)));
}

float Random::FloatAtStep(float min, float max, std::uint32_t step) {
    float lo = std::min(min, max);
    float hi = std::max(min, max);
    if (step >= kFloatSteps) return hi;
    double t = static_cast<double>(step) / kFloatSteps;
    double value = static_cast<double>(lo) + (static_cast<double>(hi) - lo) * t;
    return std::clamp(static_cast<float>(value), lo, hi);
}

std::uint64_t Random::Below(std::uint64_t bound) {
    // Reject the few raw values that would make the low residues more likely.
    std::uint64_t threshold = (0 - bound) % bound;
    // The threshold is 2^64 mod bound. For bound 10 it is 6, so raw values 0 to 5 are drawn again
    // and the rest split evenly into ten residues.
    for (;;) {
        std::uint64_t x = engine_();
        if (x >= threshold) return x % bound;
    }
}

}  // namespace engine
