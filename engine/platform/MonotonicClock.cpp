/*
 * Reports seconds as a double since the object was made, read from std::chrono::steady_clock.
 */
#include "engine/platform/MonotonicClock.h"

namespace engine {

MonotonicClock::MonotonicClock() : origin_(std::chrono::steady_clock::now()) {}

double MonotonicClock::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

}  // namespace engine
