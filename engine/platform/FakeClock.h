#pragma once

#include "engine/platform/Clock.h"

namespace engine {

// A clock that moves only when a test says so, so timed behaviour is checked without sleeping.
class FakeClock : public Clock {
public:
    explicit FakeClock(double startSeconds = 0.0);

    double Seconds() const override { return seconds_; }

    // Moves time forward; a negative step is a test bug and throws std::invalid_argument, since a
    // monotonic clock can never go back.
    void Advance(double seconds);

private:
    double seconds_;
};

}  // namespace engine
