/*
 * Checks the best scores and unlocked achievements that PluginManager keeps. Values arrive either
 * from the player's record with the automatic save or by direct posts, and they count only after
 * the first frame has signed the player in. Scores are then read back, in one case after a
 * restart, and in the development environment nothing is kept.
 */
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
    // Read straight after Boot with no frame run, so the stored score is there before anyone signs
    // in. The lower post of 7 left 42 in place.
    EXPECT_EQ(PluginManager::instance().BestScore(LeaderboardSink::kTouchLeaderboard), 42);
}

TEST(ScoreBook, PostsCountOnlyOnceSignedInAndTheDevelopmentEnvironmentStaysSilent) {
    tarvolintest::GameHarness game;
    game.Boot();
    // Before the facade's first frame nobody is signed in: the post is dropped, not kept.
    PluginManager::instance().PostAchievements(LeaderboardSink::kSteelAchievement);
    PluginManager::instance().PostLeaderboard(LeaderboardSink::kTouchLeaderboard, 5);
    game.Frames(1);
    EXPECT_TRUE(PluginManager::instance().signedIn());
    EXPECT_FALSE(PluginManager::instance().Unlocked(LeaderboardSink::kSteelAchievement));
    // Signing in does not replay the dropped posts. A board without a counted post reports 0.
    EXPECT_EQ(PluginManager::instance().BestScore(LeaderboardSink::kTouchLeaderboard), 0);
    PluginManager::instance().PostAchievements(LeaderboardSink::kTouchAchievement);
    EXPECT_TRUE(PluginManager::instance().Unlocked(LeaderboardSink::kTouchAchievement));
    EXPECT_FALSE(PluginManager::instance().Unlocked(LeaderboardSink::kSteelAchievement));

    // The first harness is still alive here, but once this one boots, PluginManager::instance()
    // answers for the development game, as signedIn turning false shows.
    tarvolintest::GameHarness dev(/*development=*/true);
    dev.Boot();
    dev.Frames(1);
    EXPECT_FALSE(PluginManager::instance().signedIn());
    PluginManager::instance().PostLeaderboard(LeaderboardSink::kTouchLeaderboard, 99);
    PluginManager::instance().PostAchievements(LeaderboardSink::kSteelAchievement);
    EXPECT_EQ(PluginManager::instance().BestScore(LeaderboardSink::kTouchLeaderboard), 0);
    EXPECT_FALSE(PluginManager::instance().Unlocked(LeaderboardSink::kSteelAchievement));
}

}  // namespace
