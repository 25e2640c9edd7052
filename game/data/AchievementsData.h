#pragma once

#include "game/data/RewardData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvolin {

// One achievement of the "Achievements" table with its steps in order.
struct AchievementsData {
    int32_t number = 0;
    std::string subject;
    std::vector<RewardData> reward;
};

}  // namespace tarvolin
