#pragma once

#include "game/core/BigInteger.h"

#include <cstdint>
#include <string>

namespace tarvolin {

// One steel sheet level of the "SteelSheet" table; `level` is also the look number.
struct SteelSheetData {
    int32_t level = 0;
    std::string subject;
    int32_t upgradeProbaility = 0;  // percent, shown only: the upgrade always succeeds
    BigInteger cost;
    float itemDropProbaility = 0;  // percent chance that a hit drops an item
};

}  // namespace tarvolin
