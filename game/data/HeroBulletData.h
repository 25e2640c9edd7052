#pragma once

#include "game/core/BigInteger.h"

#include <cstdint>
#include <string>

namespace tarvolin {

// One hero bullet level of the "HeroBullet" table; `level` is also the look number.
struct HeroBulletData {
    int32_t level = 0;
    std::string subject;
    BigInteger cost;   // price of going from this level to the next
    BigInteger power;  // power of a hero bullet at this level
};

}  // namespace tarvolin
