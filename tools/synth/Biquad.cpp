/*
 * Filters sound sample by sample with a second-order recursive filter. Tuning turns a corner
 * frequency and q into five coefficients, which processing combines with the last two inputs and
 * outputs. That history survives retuning, so a sweep can move the corner before each sample
 * without restarting the filter.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

Biquad::Biquad(Kind kind, double frequency, double q, int sampleRate)
    : kind_(kind), q_(q), sampleRate_(sampleRate) {
    tune(frequency);
}

void Biquad::tune(double frequency) {
    // At a rate of 44100 the top is 19845 Hz, below the half rate, where the sine in alpha would
    // reach zero.
    const double f = std::clamp(frequency, 10.0, 0.45 * sampleRate_);
    const double w = 2.0 * std::numbers::pi * f / sampleRate_;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q_);
    const double a0 = 1.0 + alpha;
    switch (kind_) {
        case Kind::LowPass:
            b0_ = (1.0 - cw) / 2.0;
            b1_ = 1.0 - cw;
            b2_ = (1.0 - cw) / 2.0;
            break;
        case Kind::HighPass:
            b0_ = (1.0 + cw) / 2.0;
            b1_ = -(1.0 + cw);
            b2_ = (1.0 + cw) / 2.0;
            break;
        case Kind::BandPass:
            b0_ = alpha;
            b1_ = 0.0;
            b2_ = -alpha;
            break;
    }
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0 * cw / a0;
    a2_ = (1.0 - alpha) / a0;
}

float Biquad::process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values move first; the other order would lose the previous sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void Biquad::Apply(Buffer& buffer, Kind kind, double frequency, double q) {
    Biquad f(kind, frequency, q, buffer.sampleRate());
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = f.process(buffer[i]);
}

void Biquad::Sweep(Buffer& buffer, Kind kind, double from, double ratio, double q) {
    Biquad f(kind, from, q, buffer.sampleRate());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // From 400 Hz with ratio 12, the middle sample gets 400 * sqrt(12), about 1386 Hz.
        f.tune(from * std::pow(ratio, static_cast<double>(i) / buffer.size()));
        buffer[i] = f.process(buffer[i]);
    }
}

}  // namespace synth
