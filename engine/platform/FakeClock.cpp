/*
 * Holds a time in seconds that grows by the step passed to Advance.
 */
#include "engine/platform/FakeClock.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

FakeClock::FakeClock(double startSeconds) : seconds_(startSeconds) {}

void FakeClock::Advance(double seconds) {
    // Negating the comparison also refuses NaN, which compares false with everything.
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) {
        throw std::invalid_argument("FakeClock::Advance: step must be finite and >= 0, got " +
                                    std::to_string(seconds));
    }
    seconds_ += seconds;
}

}  // namespace engine
