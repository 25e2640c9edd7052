#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/state/LeaderboardSink.h"

namespace engine {
class Preferences;
}

namespace tarvolin {

// A leaderboard or achievement of the games service with the name its screens show.
struct GamesServiceEntry {
    std::string_view id;
    std::string_view name;
};

// The desktop's games service: sign-in always succeeds and lasts for the session, and the
// scores and achievements are a book in the preferences store, so they outlive the session.
class LocalGamesService {
public:
    static constexpr std::array<GamesServiceEntry, 2> kLeaderboards{{
        {LeaderboardSink::kTouchLeaderboard, "누적 터치"},
        {LeaderboardSink::kSteelLeaderboard, "최대 강철 보유량"},
    }};
    static constexpr std::array<GamesServiceEntry, 5> kAchievements{{
        {LeaderboardSink::kTouchAchievement, "터치 10,000회"},
        {LeaderboardSink::kSteelAchievement, "강철 1억 모으기"},
        {LeaderboardSink::kItemAchievements[0], "빨간 아이템 1,000개 모으기"},
        {LeaderboardSink::kItemAchievements[1], "파란 아이템 1,000개 모으기"},
        {LeaderboardSink::kItemAchievements[2], "초록 아이템 1,000개 모으기"},
    }};

    // The book lives in `store`; without one it keeps nothing and reads as empty.
    explicit LocalGamesService(engine::Preferences* store = nullptr) : store_(store) {}

    bool signedIn() const { return signedIn_; }
    // Answers whether the player is signed in afterwards.
    bool SignIn() { return signedIn_ = true; }

    int64_t BestScore(std::string_view id) const;
    bool Unlocked(std::string_view achievementsId) const;
    // Keeps `point` when it beats the best so far.
    void ReportScore(std::string_view id, int64_t point);
    void ReportAchievement(std::string_view achievementsId);

private:
    static std::string ScoreKey(std::string_view id) {
        return "scorebook.leaderboard." + std::string(id);
    }
    static std::string AchievementKey(std::string_view id) {
        return "scorebook.achievement." + std::string(id);
    }

    engine::Preferences* store_;
    bool signedIn_ = false;
};

}  // namespace tarvolin
