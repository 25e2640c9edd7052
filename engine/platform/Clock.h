#pragma once

namespace engine {

// A source of monotonic seconds. The frame loop and timers read time through this seam so tests
// can drive them with a FakeClock instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;

    // Seconds since an arbitrary origin fixed when the clock was made; never decreases.
    virtual double Seconds() const = 0;
};

}  // namespace engine
