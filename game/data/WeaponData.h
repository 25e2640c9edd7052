#pragma once

#include "game/core/BigInteger.h"

#include <cstdint>
#include <string>

namespace tarvolin {

// One support weapon of the "Weapon" table; its levels are derived by GameData::GetWeaponCost
// and GameData::GetWeaponPower from the growth factors, which stay text such as "1.15".
struct WeaponData {
    int32_t number = 0;
    std::string subject;
    BigInteger power;  // steel per second at level 1
    std::string powerIncrease;
    BigInteger cost;  // price of the first purchase (level 0 to 1)
    std::string costIncrease;
    int32_t maxLevel = 0;
    float interval = 0;  // seconds between shots
};

}  // namespace tarvolin
