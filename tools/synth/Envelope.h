#pragma once

namespace synth {

// Attack-hold-release amplitude shape: a smoothed rise over `attack`, full level for `hold`,
// then an exponential fall with time constant `releaseTau`. Values lie in [0, 1].
class Envelope {
public:
    Envelope(double attack, double hold, double releaseTau)
        : attack_(attack), hold_(hold), releaseTau_(releaseTau) {}

    double operator()(double t) const;

    // Time after which the envelope has fallen below about -60 dB.
    double length() const { return attack_ + hold_ + releaseTau_ * 6.9; }

private:
    double attack_;
    double hold_;
    double releaseTau_;
};

}  // namespace synth
