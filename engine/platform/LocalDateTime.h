#pragma once

namespace engine {

// A moment on the user's local calendar and wall clock.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;  // 0 to 60 (leap second)
    int millisecond = 0;

    bool operator==(const LocalDateTime&) const = default;
};

}  // namespace engine
