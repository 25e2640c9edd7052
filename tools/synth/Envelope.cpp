#include "Envelope.h"

#include <cmath>
#include <numbers>

namespace synth {

double Envelope::operator()(double t) const {
    if (t < 0.0) return 0.0;
    if (t < attack_) {
        // Raised-cosine rise: no corner at the start, so no click.
        return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack_);
    }
    const double afterAttack = t - attack_;
    if (afterAttack < hold_) return 1.0;
    return std::exp(-(afterAttack - hold_) / releaseTau_);
}

}  // namespace synth
