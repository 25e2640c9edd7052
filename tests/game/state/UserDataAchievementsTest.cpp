/*
 * Follows one achievement from its points to its paid rewards. Touches raise the points, a claim
 * pays the current step's reward into the item stocks, moves the step on and saves once, and a
 * claim that is refused must leave the record, the store and the event list as they were. The
 * tests also read steps before the first, after the last and for unknown achievements.
 */
#include "PurchaseFixture.h"

namespace {

// Achievement 5 counts touches; its steps clear at 10 (r_5 and g_1), 50 (b_2) and 100 (g_3).
constexpr int32_t kTouches = 5;

using AchievementClaims = PurchaseTest;

TEST_F(AchievementClaims, StepsPayInOrderOneSaveEachUntilTheAchievementIsFinished) {
    // Of the 120 touches only 100 become points, enough for all three steps at once, so the loop
    // below can claim them without earning more.
    user.AddTouchCount(120, false);
    EXPECT_EQ(user.achievementsPoint[kTouches], 100) << "points stop at the last clear point";
    run.TakeEvents();

    struct Claim {
        int32_t clearPoint;
        Events announced;
    };
    // An event shows the stock after the payment, not the amount paid: the last claim adds 3 to
    // the 1 already held and so announces 4.
    const std::vector<Claim> claims = {
        {10, {"item0 5", "item2 1"}},
        {50, {"item1 2"}},
        {100, {"item2 4"}},
    };
    for (std::size_t k = 0; k < claims.size(); ++k) {
        SCOPED_TRACE("claim " + std::to_string(k + 1));
        EXPECT_EQ(user.GetAchievementsRewardData(kTouches).clearPoint, claims[k].clearPoint);
        const std::size_t writes = run.writes();
        EXPECT_TRUE(user.AchievementsRewarding(kTouches));
        EXPECT_EQ(run.TakeEvents(), claims[k].announced);
        EXPECT_EQ(run.writes(), writes + 1);
        EXPECT_EQ(run.Stored(), StateRun::Encoded(user));
        EXPECT_EQ(user.achievementsStep[kTouches], static_cast<int32_t>(k + 1));
        // The claim has moved the step on, so the previous step is now the one just paid.
        EXPECT_EQ(user.GetAchievementsRewardDataPrevStep(kTouches).clearPoint,
                  claims[k].clearPoint);
        EXPECT_EQ(user.achievementsPoint[kTouches], 100) << "a claim takes no points away";
    }
    EXPECT_EQ(user.items[0].ToString(), "5");
    EXPECT_EQ(user.items[1].ToString(), "2");
    EXPECT_EQ(user.items[2].ToString(), "4");

    EXPECT_TRUE(user.IsMaxAchievements(kTouches));
    // Snapshots taken after the last step, so a fourth claim that paid, saved or announced would
    // show against them.
    const std::string before = StateRun::Encoded(user);
    const std::size_t writes = run.writes();
    EXPECT_FALSE(user.AchievementsRewarding(kTouches));
    EXPECT_EQ(StateRun::Encoded(user), before);
    EXPECT_EQ(run.writes(), writes);
    EXPECT_TRUE(run.TakeEvents().empty());
}

TEST_F(AchievementClaims, OnePointShortOfTheClearPointPaysNothingAndSavesNothing) {
    user.AddTouchCount(9, false);
    run.TakeEvents();
    const std::string before = StateRun::Encoded(user);
    const std::size_t writes = run.writes();
    EXPECT_FALSE(user.AchievementsRewarding(kTouches));
    EXPECT_EQ(StateRun::Encoded(user), before);
    EXPECT_EQ(run.writes(), writes);
    EXPECT_TRUE(run.TakeEvents().empty());

    // The tenth touch reaches the first clear point exactly, which is enough.
    user.AddTouchCount(1, false);
    EXPECT_TRUE(user.AchievementsRewarding(kTouches));
}

TEST_F(AchievementClaims, StepReadsNeverLeaveTheTable) {
    EXPECT_EQ(user.GetAchievementsRewardDataPrevStep(kTouches).clearPoint, 10)
        << "before any claim the first step stands in for the previous one";
    // Three claimed steps is one past the last index, 2, so the read has to fall back to the last
    // step.
    user.achievementsStep[kTouches] = 3;
    const auto last = user.GetAchievementsRewardData(kTouches);
    EXPECT_EQ(last.clearPoint, 100) << "a finished achievement reads its last step";
    EXPECT_EQ(last.rewardType, (std::vector<std::string>{"g"}));

    // The table has rows 0 to 8, so these are the nearest indexes outside it on either side.
    for (int32_t idx : {-1, 9}) {
        SCOPED_TRACE(idx);
        const auto none = user.GetAchievementsRewardData(idx);
        EXPECT_EQ(none.clearPoint, 0);
        EXPECT_TRUE(none.rewardType.empty());
        EXPECT_TRUE(user.GetAchievementsRewardDataPrevStep(idx).rewardType.empty());
        EXPECT_FALSE(user.AchievementsRewarding(idx));
    }
}

}  // namespace
