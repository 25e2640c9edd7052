#pragma once

#include "game/core/BigInteger.h"

#include <cstdint>
#include <string>

namespace tarvolin {

// One hero costume level of the "HeroCostume" table; `level` is also the look number.
struct HeroCostumeData {
    int32_t level = 0;
    std::string subject;
    BigInteger cost;
    float interval = 0;  // seconds between automatic shots; 0 means no automatic fire
};

}  // namespace tarvolin
