#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvolin {

// One step of an achievement: the points it needs and the items it pays, paired by position.
struct RewardData {
    int32_t clearPoint = 0;
    std::vector<std::string> rewardType;  // item letters "r", "b", "g" for items 0, 1, 2
    std::vector<int32_t> rewardPoint;     // how many of the item at the same position
};

}  // namespace tarvolin
