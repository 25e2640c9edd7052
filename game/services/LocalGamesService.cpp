/*
 * Reads and writes best scores and unlocked achievements in the preferences store, under one key
 * per id. With no store, reads give 0 or false and reports do nothing.
 */
#include "game/services/LocalGamesService.h"

#include <charconv>

#include "engine/prefs/Preferences.h"

namespace tarvolin {

int64_t LocalGamesService::BestScore(std::string_view id) const {
    if (!store_) return 0;
    // Scores are kept as text: a 64-bit value does not fit the store's integers.
    const std::string text = store_->GetString(ScoreKey(id), "0");
    int64_t value = 0;
    // Text that is no number, or is out of range, leaves value at 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool LocalGamesService::Unlocked(std::string_view achievementsId) const {
    return store_ && store_->GetInt(AchievementKey(achievementsId), 0) == 1;
}

void LocalGamesService::ReportScore(std::string_view id, int64_t point) {
    // With nothing stored the best is 0, so a first score must be positive to be kept.
    if (store_ && point > BestScore(id)) store_->SetString(ScoreKey(id), std::to_string(point));
}

void LocalGamesService::ReportAchievement(std::string_view achievementsId) {
    if (store_ && !Unlocked(achievementsId)) store_->SetInt(AchievementKey(achievementsId), 1);
}

}  // namespace tarvolin
