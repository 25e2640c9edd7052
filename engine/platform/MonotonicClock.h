#pragma once

#include <chrono>

#include "engine/platform/Clock.h"

namespace engine {

// The real clock of a run: steady time, immune to the user changing the wall clock.
class MonotonicClock : public Clock {
public:
    MonotonicClock();

    double Seconds() const override;

private:
    std::chrono::steady_clock::time_point origin_;
};

}  // namespace engine
