#pragma once

#include "game/core/BigInteger.h"

#include <cstdint>
#include <string>

namespace tarvolin {

// One hero weapon level of the "HeroWeapon" table; `level` is also the look number.
struct HeroWeaponData {
    int32_t level = 0;
    std::string subject;
    BigInteger cost;
    float critical = 0;  // chance of a critical hit, percent
};

}  // namespace tarvolin
