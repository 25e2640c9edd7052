/*
 * Generates single notes and noise bursts sample by sample, each multiplied by an envelope
 * evaluated at the sample's time. Tone follows a frequency curve, so it adds up its phase step by
 * step, while FmTone has a constant pitch and computes its phase straight from the time. Fixed and
 * Glide build the curves that Tone calls once per sample.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

double waveSample(Wave wave, double phase, double frequency, int sampleRate) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle: {
            // Triangle from its phase directly: its harmonics fall fast enough not to matter.
            const double x = std::fmod(phase / kTau, 1.0);
            // Starts at the trough: x = 0 gives -1, x = 0.5 gives 1, and x near 1 returns to -1.
            return 1.0 - 4.0 * std::fabs(x - 0.5);
        }
        case Wave::SoftSquare:
        case Wave::SoftSaw: {
            const bool square = wave == Wave::SoftSquare;
            // At 22050 Hz a 440 Hz tone gets a limit of 12, so a square sums harmonics 1, 3 and so
            // on to 11. The inner max avoids dividing by zero, the outer one keeps the
            // fundamental.
            const int limit = std::max(1, static_cast<int>(0.25 * sampleRate / std::max(frequency, 1.0)));
            double sum = 0.0;
            for (int k = 1; k <= std::min(limit, 24); k += square ? 2 : 1) sum += std::sin(k * phase) / k;
            return sum * (square ? 0.9 : 0.6);
        }
    }
    return 0.0;
}

}  // namespace

Buffer Tone(int sampleRate, double seconds, const FrequencyCurve& frequency, Wave wave,
            const Envelope& envelope) {
    Buffer out(sampleRate, seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double f = frequency(t);
        out[i] = static_cast<float>(waveSample(wave, phase, f, sampleRate) * envelope(t));
        // Accumulating keeps the wave continuous while the pitch changes. Wrapping at a whole
        // number of turns leaves every integer harmonic in step and keeps the phase small enough
        // to stay precise.
        phase = std::fmod(phase + kTau * f / sampleRate, kTau * 1024.0);
    }
    return out;
}

Buffer FmTone(int sampleRate, double seconds, double frequency, double ratio, double index,
              double indexTau, const Envelope& envelope) {
    Buffer out(sampleRate, seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double mod = index * std::exp(-t / indexTau) * std::sin(kTau * frequency * ratio * t);
        out[i] = static_cast<float>(std::sin(kTau * frequency * t + mod) * envelope(t));
    }
    return out;
}

Buffer Noise(int sampleRate, double seconds, Rng& rng, const Envelope& envelope) {
    Buffer out(sampleRate, seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        out[i] = static_cast<float>(rng.bipolar() * envelope(t));
    }
    return out;
}

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

FrequencyCurve Fixed(double hz) {
    return [hz](double) { return hz; };
}

FrequencyCurve Glide(double from, double to, double seconds) {
    return [=](double t) {
        // Also covers a length of zero, which would otherwise divide by zero below.
        if (t >= seconds) return to;
        // Equal times give equal pitch ratios, so 200 to 800 Hz passes 400 Hz halfway. Both ends
        // must be above zero.
        return from * std::pow(to / from, t / seconds);
    };
}

}  // namespace synth
