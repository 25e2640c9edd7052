#include "game/state/UserData.h"

#include <algorithm>
#include <limits>

#include "game/data/GameData.h"

namespace tarvolin {

using UserData = DataManager::UserData;

namespace {

constexpr int32_t kTouchAchievement = 5;
// Item n counts towards achievement 6 + n, so items 0 to 2 feed achievements 6 to 8.
constexpr int32_t kFirstItemUseAchievement = 6;
constexpr int32_t kOwnedLookAchievements = 3;  // achievements 0 to 2 count owned looks

// The leaderboards take signed 64-bit scores; larger counts post the largest one.
int64_t LeaderboardValue(const BigInteger& value) {
    if (value.FitsInt64()) return value.ToInt64();
    return value.Sign() > 0 ? std::numeric_limits<int64_t>::max()
                            : std::numeric_limits<int64_t>::min();
}

bool ClampInto(int32_t& value, int32_t low, int32_t high) {
    int32_t fitted = std::clamp(value, low, high);
    bool changed = fitted != value;
    value = fitted;
    return changed;
}

// A level or look number indexes its table, so it must name one of the table's rows.
template <class Table>
bool FitToRows(int32_t& value, const Table& table) {
    // An empty table has no valid row, and the clamp below would get an upper bound of -1 under
    // its lower bound of 0, which std::clamp does not allow.
    if (table.empty()) return false;
    return ClampInto(value, 0, static_cast<int32_t>(table.size()) - 1);
}

// The step at `position` of achievement `idx`, the nearest one when the position lies outside
// the steps, so that a screen asking at the wrong moment never reads past the table.
RewardData StepAt(int32_t idx, int64_t position) {
    const auto& table = GameData::achievementsList;
    if (idx < 0 || static_cast<std::size_t>(idx) >= table.size()) return {};
    const auto& steps = table[static_cast<std::size_t>(idx)].reward;
    if (steps.empty()) return {};
    auto last = static_cast<int64_t>(steps.size()) - 1;
    // With three steps, position -1 reads step 0 and position 3 reads step 2.
    return steps[static_cast<std::size_t>(std::clamp<int64_t>(position, 0, last))];
}

// Only grows the list; the new entries are zero and existing ones keep their values.
template <class T>
bool ExtendTo(std::vector<T>& list, std::size_t size) {
    if (list.size() >= size) return false;
    list.resize(size);
    return true;
}

}  // namespace

UserData::UserData() {
    heroBulletInventory.push_back(0);
    heroCostumeInventory.push_back(0);
    heroWeaponInventory.push_back(0);
    lastWeaponInventory.push_back(0);
    weaponLevels.assign(GameData::weaponList.size(), 0);
    for (int32_t i = 0; i < kItemCount; ++i) items.emplace_back();
    achievementsStep.assign(GameData::achievementsList.size(), 0);
    achievementsPoint.assign(GameData::achievementsList.size(), 0);
    // A fresh record already owns one look of each kind.
    for (std::size_t i = 0; i < kOwnedLookAchievements && i < achievementsPoint.size(); ++i) {
        achievementsPoint[i] = 1;
    }
}

bool UserData::AddSteel(const BigInteger& point, bool autoSave) {
    if (point.Sign() < 0) return false;
    steel = steel + point;
    // The maximum follows steel upwards only. With 50 steel and a maximum of 80, adding 40 raises
    // both to 90; UseSteel later lowers steel alone.
    if (steel > steelMaxCount) {
        steelMaxCount = steel;
        if (owner_ != nullptr) owner_->OnChangedSteelMaxCount(steelMaxCount);
    }
    if (autoSave) SaveData();
    if (owner_ != nullptr) owner_->OnChangedSteelCount(steel);
    return true;
}

bool UserData::UseSteel(const BigInteger& point, bool autoSave) {
    // Refusing a price above the stock keeps steel from going below zero; spending exactly all of
    // it is allowed.
    if (point.Sign() < 0 || point > steel) return false;
    steel = steel - point;
    if (autoSave) SaveData();
    if (owner_ != nullptr) owner_->OnChangedSteelCount(steel);
    return true;
}

void UserData::AddTouchCount(int32_t count, bool autoSave) {
    touchCount = touchCount + BigInteger(count);
    if (autoSave) SaveData();
    if (owner_ != nullptr) owner_->OnChangedTouchCount(touchCount);
    // Runs after the save above, so the points need the flag too: with autoSave, the record is
    // saved again once they are added.
    AddAchievementsPoint(kTouchAchievement, count, autoSave);
}

bool UserData::AddItem(int32_t num, int32_t point, bool autoSave) {
    if (point <= 0 || num < 0 || num >= kItemCount ||
        static_cast<std::size_t>(num) >= items.size()) {
        return false;
    }
    BigInteger& stock = items[num];
    BigInteger added = stock + BigInteger(point);
    // The stock stops at kItemMax: 999990 plus 20 is stored as 999999, and the call still
    // succeeds.
    stock = added < BigInteger(kItemMax) ? added : BigInteger(kItemMax);
    // Exactly 1000 does not post; from 1001 on, each further addition posts again.
    if (stock > BigInteger(1000) && owner_ != nullptr) {
        owner_->leaderboardSink().PostAchievements(LeaderboardSink::kItemAchievements[num]);
    }
    if (autoSave) SaveData();
    if (owner_ != nullptr) owner_->OnChangedItemCount(num, stock);
    return true;
}

bool UserData::AddItem(std::string_view s, int32_t point, bool autoSave) {
    if (s == "r") return AddItem(0, point, autoSave);
    if (s == "b") return AddItem(1, point, autoSave);
    if (s == "g") return AddItem(2, point, autoSave);
    return false;
}

bool UserData::UseItem(int32_t num, bool autoSave) {
    if (num < 0 || num >= kItemCount || static_cast<std::size_t>(num) >= items.size()) return false;
    if (items[num].Sign() <= 0) return false;
    items[num] = items[num] - BigInteger(1);
    itemUseCount = itemUseCount + BigInteger(1);
    if (autoSave) SaveData();
    if (owner_ != nullptr) {
        owner_->OnChangedItemCount(num, items[num]);
        owner_->OnChangedItemUseCount(itemUseCount);
    }
    // Counted last, after the stock and use count have been saved and reported; the points get
    // their own save under autoSave.
    AddAchievementsPoint(num + kFirstItemUseAchievement, 1, autoSave);
    return true;
}

void UserData::AddPlayTimeIsOneMilliSecond() {
    // The count only grows: an edited record at the top of its range stays there, not at zero.
    if (playTime != std::numeric_limits<uint64_t>::max()) playTime = playTime + 1;
    SaveData();
}

void UserData::AddLastWeaponTouchCount(int32_t point, bool autoSave) {
    // A stored count out of range (an edited or damaged record) must neither overflow nor keep
    // the gauge below zero, where it would never fill again.
    if (lastWeaponTouchCount < 0) lastWeaponTouchCount = 0;
    // Comparing against the maximum minus point avoids an overflowing sum, provided point is not
    // negative. At 2147483640 with 10 to add, the limit is 2147483637, so the count becomes
    // 2147483647.
    lastWeaponTouchCount = lastWeaponTouchCount > std::numeric_limits<int32_t>::max() - point
                               ? std::numeric_limits<int32_t>::max()
                               : lastWeaponTouchCount + point;
    if (autoSave) SaveData();
}

void UserData::ResetLastWeaponTouchCount() {
    lastWeaponTouchCount = 0;
    SaveData();
}

void UserData::PostLeaderboardData() {
    if (owner_ == nullptr) return;
    LeaderboardSink& sink = owner_->leaderboardSink();
    sink.PostLeaderboard(LeaderboardSink::kTouchLeaderboard, LeaderboardValue(touchCount));
    // Exactly 10000 touches are enough here, while the steel achievement below needs more than
    // 100000000.
    if (touchCount >= BigInteger(10000)) sink.PostAchievements(LeaderboardSink::kTouchAchievement);
    sink.PostLeaderboard(LeaderboardSink::kSteelLeaderboard, LeaderboardValue(steelMaxCount));
    if (steel > BigInteger(100000000)) sink.PostAchievements(LeaderboardSink::kSteelAchievement);
}

bool UserData::IsMaxAchievements(int32_t idx) const {
    const auto& table = GameData::achievementsList;
    if (idx < 0 || static_cast<std::size_t>(idx) >= table.size() ||
        static_cast<std::size_t>(idx) >= achievementsStep.size()) {
        return true;  // an achievement the tables or the record do not have never counts
    }
    // The step is the number of steps already claimed, so with three steps a value of 3 means
    // finished. An achievement with no steps is finished at 0, and a negative step turns huge in
    // the cast and counts as finished too. A false answer therefore proves that the step is a
    // valid index into reward.
    return static_cast<std::size_t>(achievementsStep[idx]) >= table[idx].reward.size();
}

bool UserData::AddAchievementsPoint(int32_t idx, int32_t addPoint, bool autoSave) {
    if (IsMaxAchievements(idx) || static_cast<std::size_t>(idx) >= achievementsPoint.size()) {
        return false;
    }
    // IsMaxAchievements has ruled out an empty reward list, so back() is valid.
    int64_t last = GameData::achievementsList[idx].reward.back().clearPoint;
    // Summed in 64 bits so it cannot overflow. The total is then capped at the last step's clear
    // point: 95 plus 10 with a last point of 100 stores 100.
    int64_t sum = int64_t{achievementsPoint[idx]} + addPoint;
    achievementsPoint[idx] = static_cast<int32_t>(sum < last ? sum : last);
    if (owner_ != nullptr) owner_->RefreshAchievementsContent(idx, achievementsPoint[idx]);
    if (autoSave) SaveData();
    return true;
}

RewardData UserData::GetAchievementsRewardData(int32_t idx) const {
    if (idx < 0 || static_cast<std::size_t>(idx) >= achievementsStep.size()) return {};
    return StepAt(idx, achievementsStep[static_cast<std::size_t>(idx)]);
}

RewardData UserData::GetAchievementsRewardDataPrevStep(int32_t idx) const {
    if (idx < 0 || static_cast<std::size_t>(idx) >= achievementsStep.size()) return {};
    // Before any claim the position is -1, which StepAt turns into the first step.
    return StepAt(idx, int64_t{achievementsStep[static_cast<std::size_t>(idx)]} - 1);
}

// The items and the step are one stored change: the record is saved once, after both.
bool UserData::AchievementsRewarding(int32_t idx) {
    if (IsMaxAchievements(idx) || static_cast<std::size_t>(idx) >= achievementsPoint.size()) {
        return false;
    }
    const auto& steps = GameData::achievementsList[static_cast<std::size_t>(idx)].reward;
    const RewardData& step = steps[static_cast<std::size_t>(achievementsStep[idx])];
    if (achievementsPoint[idx] < step.clearPoint) return false;
    // Types and amounts are paired by index, so an entry without a partner is ignored.
    std::size_t rewards = std::min(step.rewardType.size(), step.rewardPoint.size());
    for (std::size_t k = 0; k < rewards; ++k) {
        AddItem(step.rewardType[k], step.rewardPoint[k], false);  // an unknown letter pays nothing
    }
    // The points are not spent: they are a running total measured against each step's clear point.
    // One call claims one step, even when the total already reaches later ones.
    ++achievementsStep[idx];
    SaveData();
    return true;
}

// Uses |= rather than a short-circuiting ||, so each correction runs even after an earlier one
// reported a change.
bool UserData::FitToTables() {
    bool changed = false;
    if (items.size() != kItemCount) {
        items.resize(kItemCount);
        changed = true;
    }
    changed |= FitToRows(heroBulletLevel, GameData::heroBulletList);
    changed |= FitToRows(heroEquippedBulletCostume, GameData::heroBulletList);
    changed |= FitToRows(heroCostumeLevel, GameData::heroCostumeList);
    changed |= FitToRows(heroEquippedCostume, GameData::heroCostumeList);
    changed |= FitToRows(heroWeaponLevel, GameData::heroWeaponList);
    changed |= FitToRows(heroEquippedWeaponCostume, GameData::heroWeaponList);
    changed |= FitToRows(steelSheetLevel, GameData::steelSheetList);
    changed |= FitToRows(steelSheetEquippedCostume, GameData::steelSheetList);
    changed |= FitToRows(lastWeaponLevel, GameData::lastWeaponList);
    changed |= FitToRows(lastWeaponEquippedCostume, GameData::lastWeaponList);

    const auto& weapons = GameData::weaponList;
    // The list must be extended before the loop, which indexes it by table row. Entries beyond the
    // table are left as they are.
    changed |= ExtendTo(weaponLevels, weapons.size());
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        changed |= ClampInto(weaponLevels[i], 0, std::max(0, weapons[i].maxLevel));
    }

    const auto& achievements = GameData::achievementsList;
    changed |= ExtendTo(achievementsStep, achievements.size());
    changed |= ExtendTo(achievementsPoint, achievements.size());
    for (std::size_t i = 0; i < achievements.size(); ++i) {
        const auto& steps = achievements[i].reward;
        // The upper bound is the step count itself, not the last index, because that value marks
        // all steps as claimed.
        changed |= ClampInto(achievementsStep[i], 0, static_cast<int32_t>(steps.size()));
        int32_t last = steps.empty() ? 0 : steps.back().clearPoint;
        // The bound is kept at zero or more so that the clamp's limits stay in order.
        changed |= ClampInto(achievementsPoint[i], 0, std::max(0, last));
    }
    return changed;
}

}  // namespace tarvolin
