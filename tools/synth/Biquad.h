#pragma once

#include "Buffer.h"

namespace synth {

// Second-order filter with the usual audio-cookbook coefficients.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    Biquad(Kind kind, double frequency, double q, int sampleRate);

    // Changes the corner frequency, keeping the kind and q; used for sweeps.
    void tune(double frequency);

    float process(float x);

    // Filters a whole buffer in place with a fixed corner.
    static void Apply(Buffer& buffer, Kind kind, double frequency, double q);
    // Filters a whole buffer in place while the corner glides exponentially from `from` to
    // `from * ratio` over its length.
    static void Sweep(Buffer& buffer, Kind kind, double from, double ratio, double q);

private:
    Kind kind_;
    double q_;
    int sampleRate_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace synth
