#pragma once

#include "game/core/BigInteger.h"

#include <cstdint>
#include <string>

namespace tarvolin {

// One last weapon level of the "LastWeapon" table; `level` is also the look number.
struct LastWeaponData {
    int32_t level = 0;
    std::string subject;
    int32_t upgradeProbaility = 0;  // percent, shown only: the purchase always succeeds
    BigInteger cost;
    int32_t power = 0;  // multiplier of the hero power for a last weapon hit
};

}  // namespace tarvolin
