#pragma once

#include "game/core/BigInteger.h"
#include "game/data/AchievementsData.h"
#include "game/data/HeroBulletData.h"
#include "game/data/HeroCostumeData.h"
#include "game/data/HeroWeaponData.h"
#include "game/data/LastWeaponData.h"
#include "game/data/RewardData.h"
#include "game/data/SteelSheetData.h"
#include "game/data/WeaponData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace tarvolin {

// The game's balance, read once at start-up from the seven CSV tables and read-only after that.
// The lists are shared state, as the game reads them from everywhere; they can be reached by
// name (GameData::heroBulletList[level]) but only Load and Clear change them.
//
// Loading replaces the lists as a whole instead of appending: a table that fails to load throws
// a BalanceTableError and leaves the previous lists untouched, and tests can load again.
class GameData {
    struct Tables {
        std::vector<HeroBulletData> heroBulletList;
        std::vector<HeroCostumeData> heroCostumeList;
        std::vector<HeroWeaponData> heroWeaponList;
        std::vector<WeaponData> weaponList;
        std::vector<SteelSheetData> steelSheetList;
        std::vector<LastWeaponData> lastWeaponList;
        std::vector<AchievementsData> achievementsList;
    };
    static inline Tables tables_;

public:
    GameData() = delete;

    static inline const std::vector<HeroBulletData>& heroBulletList = tables_.heroBulletList;
    static inline const std::vector<HeroCostumeData>& heroCostumeList = tables_.heroCostumeList;
    static inline const std::vector<HeroWeaponData>& heroWeaponList = tables_.heroWeaponList;
    static inline const std::vector<WeaponData>& weaponList = tables_.weaponList;
    static inline const std::vector<SteelSheetData>& steelSheetList = tables_.steelSheetList;
    static inline const std::vector<LastWeaponData>& lastWeaponList = tables_.lastWeaponList;
    static inline const std::vector<AchievementsData>& achievementsList = tables_.achievementsList;

    // Table names in loading order; the text of each is "CSV/" + name.
    static constexpr std::array<std::string_view, 7> kTableNames = {
        "HeroBullet", "HeroCostume", "HeroWeapon", "Weapon", "SteelSheet", "LastWeapon",
        "Achievements"};
    // What the achievements count, in the order the player record counts them.
    static constexpr std::array<std::string_view, 9> kAchievementMeanings = {
        "hero bullet looks owned", "hero costume looks owned", "hero weapon looks owned",
        "support weapon levels bought", "steel sheet levels bought", "touches",
        "uses of item 0", "uses of item 1", "uses of item 2"};

    // Returns the whole text of a table, given its name ("HeroBullet").
    using TextSource = std::function<std::string(std::string_view tableName)>;

    // Reads the seven tables through the engine's resources ("CSV/HeroBullet", ...). A missing
    // table is the engine's ResourceError; a malformed one is a BalanceTableError.
    static void Load(const engine::Resources& resources);
    static void Load(const TextSource& source);
    static void Clear();

    // Price of raising support weapon `num` from `level` to `level` + 1.
    static BigInteger GetWeaponCost(int32_t num, int32_t level);
    // Power of support weapon `num` at `level` (levels 0 and 1 both give the row's power).
    static BigInteger GetWeaponPower(int32_t num, int32_t level);

    // The table toolbox. Every split keeps empty pieces.
    static std::string LoadCSV(const engine::Resources& resources, std::string_view path);
    static std::vector<std::string> SplitToRow(std::string_view data);
    static std::vector<std::string> SplitToField(std::string_view data);
    static std::vector<std::string> SplitSeparatorIsComma(std::string_view data);  // at "."
    static std::vector<std::string> SplitSeparatorIsColon(std::string_view data);
    static std::vector<std::string> SplitSeparatorIsUnderbar(std::string_view data);
    // "1.15" -> {115, 100}. Text without "." or whose digits do not read as a 32-bit number is
    // std::invalid_argument.
    static std::array<int32_t, 2> ParseDecimalStringToIntegerAndDigits(std::string_view s);

private:
    static BigInteger Grow(BigInteger value, std::string_view factor, int32_t steps);
};

}  // namespace tarvolin
