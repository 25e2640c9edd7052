#pragma once

#include <cstddef>
#include <cstdint>

#include "game/data/GameData.h"
#include "game/state/UserData.h"

namespace tarvolintest {

// Every look line of the record bought to its last level and worn, every support weapon at its
// top: the busiest field the game can show.
inline void RaiseToTopLevels(tarvolin::DataManager::UserData& r) {
    using tarvolin::GameData;
    const auto top = [](std::size_t rows) { return static_cast<std::int32_t>(rows) - 1; };
    r.heroBulletLevel = r.heroEquippedBulletCostume = top(GameData::heroBulletList.size());
    r.heroCostumeLevel = r.heroEquippedCostume = top(GameData::heroCostumeList.size());
    r.heroWeaponLevel = r.heroEquippedWeaponCostume = top(GameData::heroWeaponList.size());
    r.steelSheetLevel = r.steelSheetEquippedCostume = top(GameData::steelSheetList.size());
    r.lastWeaponLevel = r.lastWeaponEquippedCostume = top(GameData::lastWeaponList.size());
    for (std::size_t i = 0; i < r.weaponLevels.size(); ++i)
        r.weaponLevels[i] = GameData::weaponList[i].maxLevel;
}

}  // namespace tarvolintest
