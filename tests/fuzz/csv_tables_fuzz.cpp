// Feeds arbitrary text to the balance-table loader as one of the seven tables (the first byte
// picks which), the others being small sound tables. Loading must succeed or fail with a
// BalanceTableError naming the cell; anything else (a crash, a sanitizer report, another
// exception) is a finding, and so are look-ups that fail on tables that loaded.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "game/data/BalanceTableError.h"
#include "game/data/GameData.h"

namespace {

using tarvolin::GameData;

const std::map<std::string_view, std::string_view> kSoundTables = {
    {"HeroBullet", "level,subject,cost,power\n0,a,10,1\n1,b,100,5"},
    {"HeroCostume", "level,subject,cost,interval\n0,a,10,1.0\n1,b,20,0.9"},
    {"HeroWeapon", "level,subject,cost,critical\n0,a,10,1.0\n1,b,20,2.0"},
    {"Weapon",
     "number,subject,power,powerIncrease,cost,costIncrease,maxLevel,interval\n"
     "0,w0,10,1.15,100,1.5,5,1.0"},
    {"SteelSheet", "level,subject,upgradeProbaility,cost,itemDropProbaility\n0,a,100,10,1.0"},
    {"LastWeapon", "level,subject,upgradeProbaility,cost,power\n0,a,100,10,2"},
    {"Achievements", "number,subject,clear,reward\n0,bullets,2.3,r_1.b_1"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view fuzzed = GameData::kTableNames[data[0] % GameData::kTableNames.size()];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        GameData::Load([&](std::string_view name) {
            return name == fuzzed ? text : std::string(kSoundTables.at(name));
        });
    } catch (const tarvolin::BalanceTableError&) {
        return 0;
    }
    // Every support weapon prices and powers its first levels from the loaded factors.
    for (std::size_t num = 0; num < GameData::weaponList.size(); ++num) {
        const int32_t top = std::min(GameData::weaponList[num].maxLevel, 20);
        for (int32_t level = 0; level <= top; ++level) {
            GameData::GetWeaponCost(static_cast<int32_t>(num), level);
            GameData::GetWeaponPower(static_cast<int32_t>(num), level);
        }
    }
    GameData::Clear();
    return 0;
}
