/*
 * Does the arithmetic on mono samples: placing one buffer in another, measuring level, scaling and
 * fading. Mixing adds without limiting, so sums may pass 1.0 until normalize scales them by the
 * measured peak.
 */
#include "Buffer.h"

#include <algorithm>
#include <cmath>

namespace synth {

// At least one sample is kept, so the modulo in mix and the division in rms never meet zero.
Buffer::Buffer(int sampleRate, double seconds)
    : sampleRate_(sampleRate),
      samples_(static_cast<std::size_t>(std::max(1.0, std::round(seconds * sampleRate))), 0.0f) {}

void Buffer::mix(const Buffer& other, double atSeconds, float gain, bool wrap) {
    const auto start = static_cast<std::ptrdiff_t>(std::llround(atSeconds * sampleRate_));
    const auto n = static_cast<std::ptrdiff_t>(samples_.size());
    for (std::size_t i = 0; i < other.size(); ++i) {
        std::ptrdiff_t j = start + static_cast<std::ptrdiff_t>(i);
        if (wrap) {
            j %= n;
            // % keeps the sign in C++: with n = 10, position -3 stays -3 and becomes 7 here.
            if (j < 0) j += n;
        } else if (j < 0 || j >= n) {
            continue;
        }
        samples_[static_cast<std::size_t>(j)] += other[i] * gain;
    }
}

float Buffer::peak() const {
    float p = 0.0f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

float Buffer::rms() const {
    double sum = 0.0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

void Buffer::normalize(double dbfs) {
    const float p = peak();
    // Silence has no peak to divide by and stays as it is.
    if (p <= 0.0f) return;
    // For -20 dB and a peak of 0.5, the gain is 0.1 / 0.5 = 0.2.
    const auto gain = static_cast<float>(std::pow(10.0, dbfs / 20.0) / p);
    for (float& s : samples_) s *= gain;
}

void Buffer::fadeEdges(double inSeconds, double outSeconds) {
    const auto n = samples_.size();
    const auto fin = std::min(n, static_cast<std::size_t>(inSeconds * sampleRate_));
    const auto fout = std::min(n, static_cast<std::size_t>(outSeconds * sampleRate_));
    // Four samples get 0, 0.25, 0.5 and 0.75; the end mirrors this, so the last sample is zero.
    for (std::size_t i = 0; i < fin; ++i) samples_[i] *= static_cast<float>(i) / static_cast<float>(fin);
    for (std::size_t i = 0; i < fout; ++i) samples_[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fout);
}

}  // namespace synth
