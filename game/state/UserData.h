#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/core/BigInteger.h"
#include "game/state/DataHandler.h"
#include "game/state/DataManager.h"
#include "game/state/DateTime.h"
#include "game/state/UserDataCodec.h"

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

    // Achievements.
    bool IsMaxAchievements(int32_t idx) const;
    bool AddAchievementsPoint(int32_t idx, int32_t addPoint, bool autoSave);

    // Brings a loaded record in line with the current balance tables: lists shorter than a
    // table are extended with zeros (never trimmed), `items` gets exactly three entries, and
    // levels, equipped looks and claimed steps beyond their table are brought back into range.
    // Returns whether anything changed.
    bool FitToTables();

    // The data manager whose notifications this record raises; none for a detached record.
    void SetOwner(DataManager* owner) { owner_ = owner; }
    DataManager* owner() const { return owner_; }

private:
    DataManager* owner_ = nullptr;
};

}  // namespace tarvolin
