#pragma once

#include <compare>
#include <cstdint>

namespace tarvolin {

// A date and time as the stored records carry it: 100-nanosecond ticks since 0001-01-01 in the
// low 62 bits and the kind (0 unspecified, 1 UTC, 2 local) in the top two.
struct DateTime {
    static constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
    static constexpr uint64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

    enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

    uint64_t raw = 0;  // 0001-01-01 00:00:00, kind unspecified

    static DateTime FromTicks(uint64_t ticks, Kind kind) {
        return {(ticks & kTicksMask) | uint64_t{static_cast<uint8_t>(kind)} << 62};
    }
    uint64_t ticks() const { return raw & kTicksMask; }
    uint8_t kind() const { return static_cast<uint8_t>(raw >> 62); }

    auto operator<=>(const DateTime&) const = default;
};

}  // namespace tarvolin
