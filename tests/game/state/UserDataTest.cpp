#include <limits>
#include <string>
#include <vector>

#include "StateFixture.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::LeaderboardSink;

BigInteger Big(int64_t v) { return BigInteger(v); }

// Writes down every notification and games-service post, in order.
struct Recorder : LeaderboardSink {
    // One list for every source, so the order between a listener and a games-service post is kept
    // as well.
    std::vector<std::string> events;
    void OnSteel(const BigInteger& v) { events.push_back("steel " + v.ToString()); }
    void OnSteelMax(const BigInteger& v) { events.push_back("max " + v.ToString()); }
    void OnTouch(const BigInteger& v) { events.push_back("touch " + v.ToString()); }
    void OnItem(int32_t num, const BigInteger& v) {
        events.push_back("item" + std::to_string(num) + " " + v.ToString());
    }
    void OnItemUse(const BigInteger& v) { events.push_back("use " + v.ToString()); }
    void PostLeaderboard(std::string_view id, int64_t point) override {
        events.push_back("board " + std::string(id) + " " + std::to_string(point));
    }
    void PostAchievements(std::string_view id) override {
        events.push_back("unlock " + std::string(id));
    }
};

// Connects the recorder to a freshly loaded manager, so each test starts with an empty event list
// and a new record.
class UserDataOps : public StateTest {
protected:
    void SetUp() override {
        Load();
        // Points into the manager, so a test that called Load again would leave it dangling and
        // the recorder unsubscribed.
        user = &manager->userData();
        manager->steelCountListener.Subscribe(&rec, &Recorder::OnSteel);
        manager->steelMaxCountListener.Subscribe(&rec, &Recorder::OnSteelMax);
        manager->touchCountListener.Subscribe(&rec, &Recorder::OnTouch);
        manager->itemCountListener.Subscribe(&rec, &Recorder::OnItem);
        manager->itemUseCountListener.Subscribe(&rec, &Recorder::OnItemUse);
        manager->SetLeaderboardSink(&rec);
        manager->SetAchievementsContentRefresher([this](int32_t idx, int32_t point) {
            rec.events.push_back("achievement" + std::to_string(idx) + " " + std::to_string(point));
        });
    }
    // Hands over the events so far and leaves the list empty, so the next check sees only what
    // came after.
    std::vector<std::string> Take() { return std::exchange(rec.events, {}); }
    using Events = std::vector<std::string>;

    Recorder rec;
    UserData* user = nullptr;
};

TEST_F(UserDataOps, EarningSteelRaisesTheNewMaximumBeforeTheSteelAndSharesTheValue) {
    // Adding zero is accepted and announced, but 0 does not exceed the old maximum, so no maximum
    // event comes.
    EXPECT_TRUE(user->AddSteel(Big(0), false));
    EXPECT_EQ(Take(), (Events{"steel 0"}));
    EXPECT_TRUE(user->AddSteel(Big(250), false));
    EXPECT_EQ(Take(), (Events{"max 250", "steel 250"}));
    // Equal digits are not enough here: after a new maximum the two fields must share one value.
    EXPECT_TRUE(user->steel.SharesWith(user->steelMaxCount));

    // A negative amount is refused outright, so earning cannot be used to take steel away.
    EXPECT_FALSE(user->AddSteel(Big(-1), false));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(user->steel.ToString(), "250");
}

TEST_F(UserDataOps, SpendingSteelNeverTouchesTheMaximum) {
    user->AddSteel(Big(100), false);
    Take();
    // One more than the stock is refused, while the exact stock of 100 further down is accepted
    // and leaves zero.
    EXPECT_FALSE(user->UseSteel(Big(101), false));
    EXPECT_FALSE(user->UseSteel(Big(-5), false));
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(user->UseSteel(Big(100), false));
    EXPECT_EQ(Take(), (Events{"steel 0"}));
    EXPECT_EQ(user->steelMaxCount.ToString(), "100");
    user->AddSteel(Big(60), false);
    EXPECT_EQ(Take(), (Events{"steel 60"})) << "60 is below the maximum of 100";
}

TEST_F(UserDataOps, TouchesCountAndAddTheirAchievementPoints) {
    user->AddTouchCount(3, false);
    EXPECT_EQ(Take(), (Events{"touch 3", "achievement5 3"}));
    EXPECT_EQ(user->achievementsPoint[5], 3);
    // The touch count itself has no such limit: 3 and 500 make 503 touches, while the points stop
    // at 100.
    user->AddTouchCount(500, false);
    EXPECT_EQ(user->touchCount.ToString(), "503");
    EXPECT_EQ(user->achievementsPoint[5], 100) << "capped at the last step's clear point";
}

TEST_F(UserDataOps, PlayTimeCountsMinutesAndStopsAtTheTopOfItsRangeInsteadOfWrapping) {
    user->AddPlayTimeIsOneMilliSecond();
    EXPECT_EQ(user->playTime, 1u);
    user->playTime = std::numeric_limits<uint64_t>::max() - 1;
    for (int minute = 0; minute < 3; ++minute) user->AddPlayTimeIsOneMilliSecond();
    EXPECT_EQ(user->playTime, std::numeric_limits<uint64_t>::max());
}

TEST_F(UserDataOps, ItemStocksStopAtTheCapAndReportTheGamesServiceAchievementAbove1000) {
    // Refused are zero and negative amounts, an unknown letter, and a capital R, since the letters
    // are case-sensitive.
    EXPECT_FALSE(user->AddItem(0, 0, false));
    EXPECT_FALSE(user->AddItem(0, -3, false));
    EXPECT_FALSE(user->AddItem("x", 5, false));
    EXPECT_FALSE(user->AddItem("R", 5, false));
    EXPECT_TRUE(Take().empty());

    // Exactly 1000 does not unlock anything; the next item, making 1001, does, and the unlock is
    // posted before the stock is announced.
    EXPECT_TRUE(user->AddItem("g", 1000, false));
    EXPECT_EQ(Take(), (Events{"item2 1000"}));
    EXPECT_TRUE(user->AddItem(2, 1, false));
    EXPECT_EQ(Take(), (Events{"unlock " + std::string(LeaderboardSink::kItemAchievements[2]),
                              "item2 1001"}));

    // 999998 and 5 would make 1000003, so the stock is cut to 999999.
    user->items[1] = Big(999998);
    EXPECT_TRUE(user->AddItem("b", 5, false));
    EXPECT_EQ(user->items[1].ToString(), "999999");
    Take();
    // The largest int32 added to a full stock must not wrap round. The call still succeeds and
    // announces the unchanged stock.
    EXPECT_TRUE(user->AddItem(1, std::numeric_limits<int32_t>::max(), false));
    EXPECT_EQ(user->items[1].ToString(), "999999");
    // Only the last event is compared, because a stock above 1000 also posts its unlock first.
    EXPECT_EQ(Take().back(), "item1 999999");
}

TEST_F(UserDataOps, UsingAnItemRaisesStockThenUseCountThenItsAchievementPoint) {
    // With nothing in stock the use is refused and no event is raised.
    EXPECT_FALSE(user->UseItem(1, false));
    EXPECT_TRUE(Take().empty());
    user->AddItem(1, 2, false);
    Take();
    EXPECT_TRUE(user->UseItem(1, false));
    // Using item 1 counts towards achievement 7, the row for item b in the test tables.
    EXPECT_EQ(Take(), (Events{"item1 1", "use 1", "achievement7 1"}));
    EXPECT_EQ(user->itemUseCount.ToString(), "1");
}

TEST_F(UserDataOps, AutoSaveIsHonouredByEveryOperation) {
    struct Case {
        const char* name;
        std::function<void(UserData&, bool)> op;
    };
    // The order matters, as all cases share one record and each runs twice. AddSteel leaves 10
    // steel for the two UseSteel calls, and AddItem leaves 4 items for the two UseItem calls.
    const std::vector<Case> cases = {
        {"AddSteel", [](UserData& u, bool s) { u.AddSteel(Big(5), s); }},
        {"UseSteel", [](UserData& u, bool s) { u.UseSteel(Big(1), s); }},
        {"AddTouchCount", [](UserData& u, bool s) { u.AddTouchCount(1, s); }},
        {"AddItem", [](UserData& u, bool s) { u.AddItem(0, 2, s); }},
        {"UseItem", [](UserData& u, bool s) { u.UseItem(0, s); }},
        {"AddLastWeaponTouchCount", [](UserData& u, bool s) { u.AddLastWeaponTouchCount(4, s); }},
        {"AddAchievementsPoint", [](UserData& u, bool s) { u.AddAchievementsPoint(3, 1, s); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t before = prefs.writeCount();
        c.op(*user, false);
        EXPECT_EQ(prefs.writeCount(), before);
        // The text before the saving call, so the check below proves that the record's new content
        // was stored and not merely that a write took place.
        std::string stored = prefs.GetString("UserData");
        c.op(*user, true);
        EXPECT_GT(prefs.writeCount(), before);
        EXPECT_NE(prefs.GetString("UserData"), stored);
    }
    // Called through a local reference: GCC 12's null check wrongly flags a member-function
    // pointer called on a fixture member (clang's sanitizer finds nothing here).
    UserData& record = *user;
    // These two take no save flag: each call must write exactly once.
    for (auto op : {&UserData::AddPlayTimeIsOneMilliSecond, &UserData::ResetLastWeaponTouchCount}) {
        std::size_t before = prefs.writeCount();
        (record.*op)();
        EXPECT_EQ(prefs.writeCount(), before + 1);
    }
    EXPECT_EQ(user->playTime, 1u);
    EXPECT_EQ(user->lastWeaponTouchCount, 0);
    // Posting to the leaderboards reads the record but must not write it.
    std::size_t before = prefs.writeCount();
    user->PostLeaderboardData();
    EXPECT_EQ(prefs.writeCount(), before);
}

TEST_F(UserDataOps, LeaderboardPostsClampToTheSigned64BitRangeAndCheckTheirThresholds) {
    // One above the largest signed 64-bit value, so the post has to be clamped to
    // 9223372036854775807 and not wrap to a negative score.
    user->touchCount = BigInteger(std::string_view("9223372036854775808"));
    user->steelMaxCount = Big(123);
    // Exactly 100000000 steel does not unlock the steel achievement; the second half adds one more
    // and it does.
    user->steel = Big(100000000);
    user->PostLeaderboardData();
    EXPECT_EQ(Take(), (Events{"board tarvolin.leaderboard.touch 9223372036854775807",
                              "unlock tarvolin.achievement.touch_10000",
                              "board tarvolin.leaderboard.steel_max 123"}));

    // One touch below 10000, so the score is still posted but the unlock is not.
    user->touchCount = Big(9999);
    user->steel = Big(100000001);
    user->PostLeaderboardData();
    EXPECT_EQ(Take(), (Events{"board tarvolin.leaderboard.touch 9999",
                              "board tarvolin.leaderboard.steel_max 123",
                              "unlock tarvolin.achievement.steel_100000000"}));
}

TEST_F(UserDataOps, AFinishedAchievementNoLongerCountsNorTellsTheScreen) {
    user->achievementsStep[4] = 2;  // both steps of achievement 4 claimed
    // Saving is asked for, yet the call is refused, and neither the points nor the screen change.
    EXPECT_FALSE(user->AddAchievementsPoint(4, 1, true));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(user->achievementsPoint[4], 0);
    // A fresh record starts achievement 0 at 1 point and its last clear point is 3, so adding 5
    // stops at 3 and the event carries the capped number.
    EXPECT_TRUE(user->AddAchievementsPoint(0, 5, false));
    EXPECT_EQ(Take(), (Events{"achievement0 3"}));
}

TEST(FreshUserData, SizesItsListsFromTheTablesAndOwnsLookZero) {
    // The record sizes its lists when it is constructed, so the tables have to be loaded first.
    // Without the fixture this test also clears them itself.
    LoadTestTables();
    tarvolin::DataManager::UserData d;
    EXPECT_EQ(d.weaponLevels.size(), tarvolin::GameData::weaponList.size());
    // The first three achievements start with one point, the rest with none.
    EXPECT_EQ(d.achievementsPoint, (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0}));
    for (const auto* inventory : {&d.heroBulletInventory, &d.heroCostumeInventory,
                                  &d.heroWeaponInventory, &d.lastWeaponInventory}) {
        EXPECT_EQ(*inventory, (std::vector<int32_t>{0}));
    }
    // A detached record works but announces nothing and saves nowhere.
    EXPECT_TRUE(d.AddSteel(Big(5), true));
    EXPECT_EQ(d.steel.ToString(), "5");
    tarvolin::GameData::Clear();
}

}  // namespace
