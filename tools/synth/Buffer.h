#pragma once

#include <cstddef>
#include <vector>

namespace synth {

// A mono sample buffer in floating point, at a fixed sample rate.
class Buffer {
public:
    Buffer(int sampleRate, double seconds);

    int sampleRate() const { return sampleRate_; }
    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / sampleRate_; }

    float& operator[](std::size_t i) { return samples_[i]; }
    float operator[](std::size_t i) const { return samples_[i]; }
    const std::vector<float>& samples() const { return samples_; }

    // Adds `other` starting at `atSeconds`; with `wrap` the overhang continues at the start,
    // which is how a looping piece keeps its note tails across the loop point.
    void mix(const Buffer& other, double atSeconds, float gain = 1.0f, bool wrap = false);

    float peak() const;
    float rms() const;

    // Scales so that the largest sample reaches `dbfs` (e.g. -1.0).
    void normalize(double dbfs);

    // Short linear ramps at both ends so a one-shot starts and stops without a click.
    void fadeEdges(double inSeconds, double outSeconds);

private:
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace synth
