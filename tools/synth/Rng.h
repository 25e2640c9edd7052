#pragma once

#include <cstdint>

namespace synth {

// Small deterministic generator (xorshift32) so every build produces byte-identical sounds.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    // Uniform in [-1, 1].
    float bipolar() { return static_cast<float>(next()) / 2147483647.5f - 1.0f; }

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next()) / 4294967296.0; }

private:
    std::uint32_t state_;
};

}  // namespace synth
