#pragma once

#include <cstdint>
#include <string_view>

namespace tarvolin {

// Where the player record posts its games-service entries. The services facade implements it;
// until one is attached the posts go nowhere.
class LeaderboardSink {
public:
    // The games-service ids of the entries the record posts (settings of the game's account).
    static constexpr std::string_view kTouchLeaderboard = "tarvolin.leaderboard.touch";
    static constexpr std::string_view kSteelLeaderboard = "tarvolin.leaderboard.steel_max";
    static constexpr std::string_view kTouchAchievement = "tarvolin.achievement.touch_10000";
    static constexpr std::string_view kSteelAchievement = "tarvolin.achievement.steel_100000000";
    static constexpr std::string_view kItemAchievements[3] = {"tarvolin.achievement.item_r_1000",
                                                              "tarvolin.achievement.item_b_1000",
                                                              "tarvolin.achievement.item_g_1000"};

    virtual ~LeaderboardSink() = default;
    virtual void PostLeaderboard(std::string_view id, int64_t point) = 0;
    virtual void PostAchievements(std::string_view achievementsId) = 0;
};

// The sink in place before the services facade attaches itself.
class NullLeaderboardSink final : public LeaderboardSink {
public:
    void PostLeaderboard(std::string_view, int64_t) override {}
    void PostAchievements(std::string_view) override {}
};

}  // namespace tarvolin
