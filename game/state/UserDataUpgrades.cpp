#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/platform/Random.h"
#include "game/data/GameData.h"
#include "game/state/UserData.h"

namespace tarvolin {

using UserData = DataManager::UserData;

namespace {

constexpr int32_t kNoAchievement = -1;
constexpr int32_t kSupportWeaponAchievement = 3;
constexpr int32_t kSteelSheetAchievement = 4;

// What sets one look line apart from the others: its table, its fields in the record, the
// achievement its purchases count and what a refused purchase answers.
template <class Row>
struct LookLine {
    const std::vector<Row>& table;
    int32_t UserData::*level;
    std::vector<int32_t> UserData::*inventory;
    int32_t achievement;
    int32_t refused;
};

LookLine<HeroBulletData> HeroBulletLine() {
    return {GameData::heroBulletList, &UserData::heroBulletLevel, &UserData::heroBulletInventory, 0,
            -1};
}

LookLine<HeroCostumeData> HeroCostumeLine() {
    return {GameData::heroCostumeList, &UserData::heroCostumeLevel, &UserData::heroCostumeInventory,
            1, -1};
}

LookLine<HeroWeaponData> HeroWeaponLine() {
    return {GameData::heroWeaponList, &UserData::heroWeaponLevel, &UserData::heroWeaponInventory, 2,
            -1};
}

LookLine<LastWeaponData> LastWeaponLine() {
    return {GameData::lastWeaponList, &UserData::lastWeaponLevel, &UserData::lastWeaponInventory,
            kNoAchievement, -2};
}

// A stored level may lie past a table that has since shrunk; it must never be bought further.
template <class Row>
bool AtOrPastLastRow(const std::vector<Row>& table, int32_t level) {
    return int64_t{level} + 1 >= static_cast<int64_t>(table.size());
}

// The row that prices the next level, or none when there is nothing left to buy.
template <class Row>
const Row* PriceRow(const std::vector<Row>& table, int32_t level) {
    if (level < 0 || AtOrPastLastRow(table, level)) return nullptr;
    return &table[static_cast<std::size_t>(level)];
}

// Every look of the table, less one per owned look, in table order.
template <class Row>
std::vector<int32_t> LooksNotOwned(const std::vector<Row>& table,
                                   const std::vector<int32_t>& inventory) {
    std::vector<int32_t> candidates;
    candidates.reserve(table.size());
    for (const Row& row : table) candidates.push_back(row.level);
    for (int32_t owned : inventory) {
        if (auto it = std::find(candidates.begin(), candidates.end(), owned); it != candidates.end()) {
            candidates.erase(it);
        }
    }
    return candidates;
}

engine::Random& DrawSource(const UserData& user) {
    if (user.random() == nullptr) {
        throw std::logic_error("UserData: no random source to draw a new look from");
    }
    return *user.random();
}

bool CanPay(const UserData& user, const BigInteger& price) {
    return price.Sign() >= 0 && !(price > user.steel);
}

// The spending is announced only once the whole purchase stands in memory, so a listener that
// fails can never leave steel spent for a level the record does not hold. The listeners hear
// the new steel first and the achievement point after, as the screens expect.
void AnnounceSpending(UserData& user) {
    if (user.owner() != nullptr) user.owner()->OnChangedSteelCount(user.steel);
}

// Every check comes before the spending, so a refusal leaves the record and the store alone.
template <class Row>
int32_t BuyLook(UserData& user, const LookLine<Row>& line) {
    const Row* price = PriceRow(line.table, user.*line.level);
    if (price == nullptr) return line.refused;
    std::vector<int32_t> candidates = LooksNotOwned(line.table, user.*line.inventory);
    if (candidates.empty()) return line.refused;
    engine::Random& random = DrawSource(user);
    if (!CanPay(user, price->cost)) return line.refused;
    user.steel = user.steel - price->cost;
    ++(user.*line.level);
    int32_t look =
        candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
    (user.*line.inventory).push_back(look);
    AnnounceSpending(user);
    if (line.achievement != kNoAchievement) user.AddAchievementsPoint(line.achievement, 1, false);
    user.SaveData();
    return look;
}

bool Owns(const std::vector<int32_t>& inventory, int32_t num) {
    return std::find(inventory.begin(), inventory.end(), num) != inventory.end();
}

}  // namespace

bool UserData::IsHeroMaxBullet() const {
    return AtOrPastLastRow(GameData::heroBulletList, heroBulletLevel);
}
bool UserData::HeroBulletLookLeft() const {
    return !LooksNotOwned(GameData::heroBulletList, heroBulletInventory).empty();
}
int32_t UserData::BuyHeroBullet() { return BuyLook(*this, HeroBulletLine()); }
void UserData::EquipmentHeroBulletCostume(int32_t num) {
    heroEquippedBulletCostume = num;
    SaveData();
}
bool UserData::FindScoredHeroBullet(int32_t num) const { return Owns(heroBulletInventory, num); }

bool UserData::IsHeroMaxCostume() const {
    return AtOrPastLastRow(GameData::heroCostumeList, heroCostumeLevel);
}
bool UserData::HeroCostumeLookLeft() const {
    return !LooksNotOwned(GameData::heroCostumeList, heroCostumeInventory).empty();
}
int32_t UserData::BuyHeroCostume() { return BuyLook(*this, HeroCostumeLine()); }
void UserData::EquipmentHeroCostume(int32_t num) {
    heroEquippedCostume = num;
    SaveData();
}
bool UserData::FindStoredCostume(int32_t num) const { return Owns(heroCostumeInventory, num); }

bool UserData::IsHeroMaxWeapon() const {
    return AtOrPastLastRow(GameData::heroWeaponList, heroWeaponLevel);
}
bool UserData::HeroWeaponLookLeft() const {
    return !LooksNotOwned(GameData::heroWeaponList, heroWeaponInventory).empty();
}
int32_t UserData::BuyHeroWeapon() { return BuyLook(*this, HeroWeaponLine()); }
void UserData::EquipmentHeroWeaponCostume(int32_t num) {
    heroEquippedWeaponCostume = num;
    SaveData();
}
bool UserData::FindStoredHeroWeapon(int32_t num) const { return Owns(heroWeaponInventory, num); }

bool UserData::IsLastWeaponMaxLevel() const {
    return AtOrPastLastRow(GameData::lastWeaponList, lastWeaponLevel);
}
bool UserData::LastWeaponLookLeft() const {
    return !LooksNotOwned(GameData::lastWeaponList, lastWeaponInventory).empty();
}
int32_t UserData::BuyLastWeapon() { return BuyLook(*this, LastWeaponLine()); }
void UserData::EquipmentLastWeaponCostume(int32_t num) {
    lastWeaponEquippedCostume = num;
    SaveData();
}
bool UserData::FindScoredLastWeapon(int32_t num) const { return Owns(lastWeaponInventory, num); }

bool UserData::IsSteelSheetMaxLevel() const {
    return AtOrPastLastRow(GameData::steelSheetList, steelSheetLevel);
}

bool UserData::BuySteelSheet() {
    const SteelSheetData* price = PriceRow(GameData::steelSheetList, steelSheetLevel);
    if (price == nullptr || !CanPay(*this, price->cost)) return false;
    steel = steel - price->cost;
    ++steelSheetLevel;
    AnnounceSpending(*this);
    AddAchievementsPoint(kSteelSheetAchievement, 1, false);
    SaveData();
    return true;
}

void UserData::EquipmentSteelSheetCostume(int32_t num) {
    steelSheetEquippedCostume = num;
    SaveData();
}

bool UserData::BuyWeapon(int32_t idx) {
    const auto& weapons = GameData::weaponList;
    if (idx < 0 || static_cast<std::size_t>(idx) >= weapons.size() ||
        static_cast<std::size_t>(idx) >= weaponLevels.size()) {
        return false;
    }
    int32_t& level = weaponLevels[static_cast<std::size_t>(idx)];
    if (level < 0 || level >= weapons[static_cast<std::size_t>(idx)].maxLevel) return false;
    const BigInteger price = GameData::GetWeaponCost(idx, level);
    if (!CanPay(*this, price)) return false;
    steel = steel - price;
    ++level;
    AnnounceSpending(*this);
    AddAchievementsPoint(kSupportWeaponAchievement, 1, false);
    SaveData();
    return true;
}

}  // namespace tarvolin
