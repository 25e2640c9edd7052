#include <gtest/gtest.h>

#include "game/services/PluginManager.h"
#include "game/state/DataManager.h"
#include "game/state/UserData.h"
#include "support/GameHarness.h"

namespace {

using tarvolin::LeaderboardSink;
using tarvolin::PluginManager;

TEST(ScoreBook, ThePeriodicPostKeepsTheBestValueOfEachLeaderboard) {
    tarvolintest::GameHarness game;
    game.Boot();
    auto& user = tarvolin::DataManager::instance().userData();
    user.AddTouchCount(42, false);
    user.AddSteel(tarvolin::BigInteger(1234), false);
    game.Seconds(5.1);  // one automatic save with its posts
    EXPECT_EQ(PluginManager::instance().BestScore(LeaderboardSink::kTouchLeaderboard), 42);
    EXPECT_EQ(PluginManager::instance().BestScore(LeaderboardSink::kSteelLeaderboard), 1234);

    // A lower value never replaces a better one, and the book survives a restart.
    PluginManager::instance().PostLeaderboard(LeaderboardSink::kTouchLeaderboard, 7);
    game.Quit();
    game.Boot();
    EXPECT_EQ(PluginManager::instance().BestScore(LeaderboardSink::kTouchLeaderboard), 42);
}

TEST(ScoreBook, AchievementsUnlockOnceAndTheDevelopmentEnvironmentStaysSilent) {
    tarvolintest::GameHarness game;
    game.Boot();
    PluginManager::instance().PostAchievements(LeaderboardSink::kTouchAchievement);
    EXPECT_TRUE(PluginManager::instance().Unlocked(LeaderboardSink::kTouchAchievement));
    EXPECT_FALSE(PluginManager::instance().Unlocked(LeaderboardSink::kSteelAchievement));

    tarvolintest::GameHarness dev(/*development=*/true);
    dev.Boot();
    PluginManager::instance().PostLeaderboard(LeaderboardSink::kTouchLeaderboard, 99);
    EXPECT_EQ(PluginManager::instance().BestScore(LeaderboardSink::kTouchLeaderboard), 0);
}

}  // namespace
