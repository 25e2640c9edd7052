#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/Singleton.h"
#include "game/state/LeaderboardSink.h"

namespace tarvolin {

// The facade of the platform services: games service, sharing, analytics, rewarded video.
// On the desktop the games service is a local score book in the preferences store: the best
// value of each leaderboard and the achievements unlocked.
class PluginManager : public Singleton<PluginManager>, public LeaderboardSink {
public:
    static constexpr const char* kTypeName = "PluginManager";

    void Awake() override;
    void OnDestroy() override;

    void PostLeaderboard(std::string_view id, int64_t point) override;
    void PostAchievements(std::string_view achievementsId) override;

    // The local score book.
    int64_t BestScore(std::string_view id) const;
    bool Unlocked(std::string_view achievementsId) const;

private:
    static std::string ScoreKey(std::string_view id) { return "scorebook.leaderboard." + std::string(id); }
    static std::string AchievementKey(std::string_view id) { return "scorebook.achievement." + std::string(id); }
};

}  // namespace tarvolin
