#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/core/BigInteger.h"
#include "game/data/RewardData.h"
#include "game/state/DataHandler.h"
#include "game/state/DataManager.h"
#include "game/state/DateTime.h"
#include "game/state/UserDataCodec.h"

namespace engine {
class Random;
}  // namespace engine

namespace tarvolin {

// The player's stored record: steel, item stocks, levels, looks, lifetime counters and
// achievement progress. The fields are in their stored order. Operations that take `autoSave`
// save only when it is true; the notifications go through the data manager that owns the
// record, in the order each operation states.
class DataManager::UserData : public DataHandler<DataManager::UserData> {
public:
    static constexpr const char* kKey = "UserData";
    using Codec = UserDataCodec;

    static constexpr int32_t kItemCount = 3;
    static constexpr int64_t kItemMax = 999999;

    // Marks a record about to be filled from storage: no constructor defaults run.
    struct Stored {};

    // A fresh record, its lists sized from the balance tables (which must be loaded).
    UserData();
    explicit UserData(Stored) {}

    DateTime _lastLoginDate;
    BigInteger steel;
    std::vector<BigInteger> items;
    int32_t heroBulletLevel = 0;
    int32_t heroEquippedBulletCostume = 0;
    std::vector<int32_t> heroBulletInventory;
    int32_t heroCostumeLevel = 0;
    int32_t heroEquippedCostume = 0;
    std::vector<int32_t> heroCostumeInventory;
    int32_t heroWeaponLevel = 0;
    int32_t heroEquippedWeaponCostume = 0;
    std::vector<int32_t> heroWeaponInventory;
    std::vector<int32_t> weaponLevels;
    int32_t steelSheetLevel = 0;
    int32_t steelSheetEquippedCostume = 0;
    int32_t lastWeaponLevel = 0;
    int32_t lastWeaponEquippedCostume = 0;
    std::vector<int32_t> lastWeaponInventory;
    int32_t lastWeaponTouchCount = 0;
    BigInteger touchCount;
    BigInteger itemUseCount;
    BigInteger steelMaxCount;
    uint64_t playTime = 0;
    std::vector<int32_t> achievementsStep;
    std::vector<int32_t> achievementsPoint;
    bool rateComplete = false;
    bool shareComplete = false;

    // Currency, items and counters.
    bool AddSteel(const BigInteger& point, bool autoSave);
    bool UseSteel(const BigInteger& point, bool autoSave);
    void AddTouchCount(int32_t count, bool autoSave);
    bool AddItem(int32_t num, int32_t point, bool autoSave);
    bool AddItem(std::string_view s, int32_t point, bool autoSave);
    bool UseItem(int32_t num, bool autoSave);
    void AddPlayTimeIsOneMilliSecond();
    void AddLastWeaponTouchCount(int32_t point, bool autoSave);
    void ResetLastWeaponTouchCount();
    void PostLeaderboardData();

    // Upgrades and collections. A line is at its maximum once its level stands on (or past) the
    // last row of its table. A purchase either changes nothing and saves nothing, or makes all
    // its changes in memory and then saves the record once, so the store never holds steel
    // spent for a level it does not hold. A look purchase answers the look it drew, or -1 (-2
    // for the last weapon) when refused. A look line whose every look is owned can never be bought
    // again, whatever its level (a record written elsewhere may hold them all early).
    bool IsHeroMaxBullet() const;
    bool HeroBulletLookLeft() const;
    int32_t BuyHeroBullet();
    void EquipmentHeroBulletCostume(int32_t num);
    bool FindScoredHeroBullet(int32_t num) const;

    bool IsHeroMaxCostume() const;
    bool HeroCostumeLookLeft() const;
    int32_t BuyHeroCostume();
    void EquipmentHeroCostume(int32_t num);
    bool FindStoredCostume(int32_t num) const;

    bool IsHeroMaxWeapon() const;
    bool HeroWeaponLookLeft() const;
    int32_t BuyHeroWeapon();
    void EquipmentHeroWeaponCostume(int32_t num);
    bool FindStoredHeroWeapon(int32_t num) const;

    bool IsLastWeaponMaxLevel() const;
    bool LastWeaponLookLeft() const;
    int32_t BuyLastWeapon();
    void EquipmentLastWeaponCostume(int32_t num);
    bool FindScoredLastWeapon(int32_t num) const;

    bool IsSteelSheetMaxLevel() const;
    bool BuySteelSheet();
    void EquipmentSteelSheetCostume(int32_t num);

    // Raises support weapon `idx` by one level; false for an unknown weapon.
    bool BuyWeapon(int32_t idx);

    // Achievements.
    bool IsMaxAchievements(int32_t idx) const;
    bool AddAchievementsPoint(int32_t idx, int32_t addPoint, bool autoSave);
    // The next step to claim and the step claimed last. A position outside the steps reads the
    // nearest step; an achievement without steps reads an empty one.
    RewardData GetAchievementsRewardData(int32_t idx) const;
    RewardData GetAchievementsRewardDataPrevStep(int32_t idx) const;
    // Claims the next step once its clear point is reached: pays its items and saves once.
    bool AchievementsRewarding(int32_t idx);

    // Brings a loaded record in line with the current balance tables: lists shorter than a
    // table are extended with zeros (never trimmed), `items` gets exactly three entries, and
    // levels, equipped looks and claimed steps beyond their table are brought back into range.
    // Returns whether anything changed.
    bool FitToTables();

    // The data manager whose notifications this record raises; none for a detached record.
    void SetOwner(DataManager* owner) { owner_ = owner; }
    DataManager* owner() const { return owner_; }

    // Where look purchases draw from: the game's one seedable source, passed by the data
    // manager. A look purchase without one is a programming error (std::logic_error).
    void SetRandom(engine::Random* random) { random_ = random; }
    engine::Random* random() const { return random_; }

private:
    DataManager* owner_ = nullptr;
    engine::Random* random_ = nullptr;
};

}  // namespace tarvolin
