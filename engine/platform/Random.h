#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one source of random numbers. A run started with the same seed draws the same
// sequence on every platform: the mapping from engine bits to ranges is our own, not the
// standard library's distributions, whose output differs between implementations.
class Random {
public:
    // Number of equal steps between the ends of a float range; both ends are reachable.
    static constexpr std::uint32_t kFloatSteps = 1u << 24;

    explicit Random(std::uint64_t seed);

    // A seed taken from the clock, for runs started without --seed.
    static std::uint64_t ClockSeed();

    std::uint64_t seed() const { return seed_; }

    // Uniform in [min, max], both ends included; the order of the bounds does not matter.
    float Range(float min, float max);
    // Uniform integer in [min, maxExclusive); an empty range gives min.
    int Range(int min, int maxExclusive);

    // The value of Range(float) for a given step in [0, kFloatSteps]; step 0 is the lower bound
    // and kFloatSteps exactly the upper one.
    static float FloatAtStep(float min, float max, std::uint32_t step);

private:
    // Uniform in [0, bound) without modulo bias; bound must be > 0.
    std::uint64_t Below(std::uint64_t bound);

    std::uint64_t seed_;
    std::mt19937_64 engine_;
};

}  // namespace engine
