// The achievements screen on the real scene and tables, headless: the play-time clock on the
// fake clock, the counters and rows that follow the record, claims and their popup, the badge
// on the game screen, and the items a watched video pays.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "game/core/ColorTemplete.h"
#include "game/data/GameData.h"
#include "game/screens/AchievementsView.h"
#include "game/screens/ViewManager.h"
#include "game/screens/lists/AchievementsContents.h"
#include "game/screens/lists/ContentActivator.h"
#include "game/state/DataManager.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/widgets/EscapeChecker.h"
#include "support/GameHarness.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::GameData;
using tarvolintest::GameHarness;
using UserData = tarvolin::DataManager::UserData;

// Achievements of the shipped table the cases lean on.
constexpr int kBullets = 0;  // 5, 10, 15, 20, 25; the first step pays r_3
constexpr int kSheet = 4;    // 3, 7, 11; the last step pays r_15, b_10, g_3
constexpr int kTouches = 5;  // 100, 1000, 10000, 50000, 100000; the first step pays r_2

class AchievementsViewTest : public ::testing::Test {
protected:
    // A returning player on the game screen, the achievements screen not yet open. `prepare`
    // edits the stored record before the game that shows it starts.
    void Start(const std::function<void(UserData&)>& prepare = {}) {
        game.Boot();
        tarvolin::DataManager::instance().tutoData().SetNextTutorial();
        if (prepare) prepare(record());
        record().SaveData();
        game.Quit();
        game.Boot();
        game.Frames(2);
    }

    UserData& record() { return tarvolin::DataManager::instance().userData(); }
    UserData Stored() {
        return UserData::Codec::FromGraph(
            tarvolin::RecordText::Decode(game.preferences().GetString(UserData::kKey)));
    }
    std::size_t writes() { return game.preferences().writeCount(); }
    tarvolin::AchievementsView& view() {
        return *tarvolin::ViewManager::instance().achievementsView;
    }
    engine::Node& root() { return game.canvas().Find("AchievementsView"); }
    engine::Node& popup() { return root().Find("AchievementsRewardPopup"); }
    tarvolin::ContentActivator& list() {
        return root()
            .Find({"ScrollView", "Viewport", "ContentActivator"})
            .RequireComponent<tarvolin::ContentActivator>();
    }
    engine::Node& row(int idx) { return list().GetContents(idx).node(); }
    static std::string Text(engine::Node& node, std::initializer_list<std::string_view> path) {
        return node.Find(path).RequireComponent<engine::Text>().text();
    }
    std::string Info(std::string_view name) { return Text(list().node(), {"ContentInfo", name}); }
    std::string PopupCounts() {
        return Text(popup(), {"TextItem_r"}) + " " + Text(popup(), {"TextItem_b"}) + " " +
               Text(popup(), {"TextItem_g"});
    }
    std::string RowCounts(int idx) {
        return Text(row(idx), {"TextItem_r"}) + " " + Text(row(idx), {"TextItem_b"}) + " " +
               Text(row(idx), {"TextItem_g"});
    }
    int SkyStars(int idx) {
        engine::Node& group = row(idx).Find(
            {"StarRoot", std::to_string(GameData::achievementsList[idx].reward.size())});
        int sky = 0;
        for (std::size_t k = 0; k < group.ChildCount(); ++k)
            sky += group.Child(k)->RequireComponent<engine::Image>().color() ==
                   tarvolin::ColorTemplete::sky;
        return sky;
    }
    bool badge() {
        return game.canvas()
            .Find({"GameView", "ButtonAchievements", "ImageNotyIcon0"})
            .activeSelf();
    }
    std::size_t backActions() { return tarvolin::EscapeChecker::instance().escapeAction.size(); }
    void Click(engine::Node& control) {
        game.Tap(control.WorldRect().Center() + engine::Vec2{360, 640});
        game.Frames(1);
    }

    GameHarness game;
};

TEST_F(AchievementsViewTest, PlayTimeGainsAStoredMinuteEverySixtySecondsOfGameTime) {
    Start([](UserData& user) { user.playTime = 125; });
    EXPECT_EQ(Info("TextPlayTime"), "0일 2시간 5분");
    root().SetActive(false);  // the clock runs whether the screen is shown or not
    game.Seconds(59.9);
    EXPECT_EQ(record().playTime, 125u);
    game.Frames(4);
    EXPECT_EQ(record().playTime, 126u);
    EXPECT_EQ(Stored().playTime, 126u);
    EXPECT_EQ(Info("TextPlayTime"), "0일 2시간 6분");
    game.Seconds(60);
    EXPECT_EQ(record().playTime, 127u);

    const std::pair<uint64_t, const char*> cases[] = {{0, "0일 0시간 0분"},
                                                      {59, "0일 0시간 59분"},
                                                      {60, "0일 1시간 0분"},
                                                      {125, "0일 2시간 5분"},
                                                      {1439, "0일 23시간 59분"},
                                                      {1440, "1일 0시간 0분"},
                                                      {1440 * 400 + 61, "400일 1시간 1분"}};
    for (const auto& [minutes, expected] : cases) {
        view().RefreshPlayTime(minutes);
        EXPECT_EQ(Info("TextPlayTime"), expected) << minutes;
    }
}

TEST_F(AchievementsViewTest, CountersFollowTheRecordsNotificationsWhileTheScreenIsHidden) {
    Start();
    EXPECT_EQ(Info("TextTouch"), "0");
    record().AddTouchCount(1234567, false);
    EXPECT_EQ(Info("TextTouch"), "1,234,567");
    record().AddItem(1, 2, false);
    record().UseItem(1, false);
    record().UseItem(1, false);
    EXPECT_EQ(Info("TextItem"), "2");
    record().AddSteel(BigInteger(std::string_view("123456789012345678901234567890")), false);
    EXPECT_EQ(Info("TextSteel"), "123,456,789,012,345,678,901,234,567,890");
    record().UseSteel(BigInteger(5), false);  // spending does not lower the largest amount
    EXPECT_EQ(Info("TextSteel"), "123,456,789,012,345,678,901,234,567,890");
}

// One claim of achievement `idx` from a record with `step` steps claimed and `point` points.
struct ClaimCase {
    const char* name;
    int idx;
    int32_t step;
    int32_t point;
    bool paid;
    const char* popup;    // the popup's counts after the claim
    const char* percent;  // the row's progress text afterwards, empty when it has none
    bool finished;        // the row shows the finished state afterwards
    int stars;            // stars coloured sky afterwards
};

TEST_F(AchievementsViewTest, ClaimsPayAtTheClearPointOnlyAndLeaveTheRowOnTheNextStep) {
    const ClaimCase cases[] = {
        {"one point short", kTouches, 0, 99, false, "", "99/100", false, 0},
        {"at the clear point", kTouches, 0, 100, true, "x2 x0 x0", "100/1000", false, 1},
        {"last step", kSheet, 2, 11, true, "x15 x10 x3", "", true, 3},
        {"already finished", kSheet, 3, 11, false, "", "", true, 3},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start([&](UserData& user) {
            user.achievementsStep[c.idx] = c.step;
            user.achievementsPoint[c.idx] = c.point;
        });
        const UserData before = record();
        const std::size_t writesBefore = writes();
        view().Open();
        row(c.idx).RequireComponent<tarvolin::AchievementsContents>().OnReward();

        EXPECT_EQ(popup().activeSelf(), c.paid);
        EXPECT_EQ(writes() - writesBefore, c.paid ? 1u : 0u);  // items and step: one stored change
        EXPECT_EQ(record().achievementsStep[c.idx], c.step + (c.paid ? 1 : 0));
        if (c.paid) {
            EXPECT_EQ(PopupCounts(), c.popup);
            EXPECT_EQ(Stored().achievementsStep[c.idx], c.step + 1);
        } else {
            EXPECT_EQ(record().items, before.items);
        }

        engine::Node& r = row(c.idx);
        EXPECT_EQ(r.Find("PercentRoot").activeSelf(), *c.percent != '\0');
        if (*c.percent) {
            EXPECT_EQ(Text(r, {"PercentRoot", "TextPercent"}), c.percent);
            EXPECT_FALSE(r.Find("ButtonReward").activeSelf());
        }
        EXPECT_EQ(SkyStars(c.idx), c.stars);
        if (c.finished) {
            EXPECT_TRUE(r.Find("ButtonReward").activeSelf());
            EXPECT_EQ(Text(r, {"ButtonReward", "Text"}), "모든 단계 달성");
            EXPECT_EQ(r.Find({"ButtonReward", "Text"}).RequireComponent<engine::Text>().color(),
                      tarvolin::ColorTemplete::blue);
            for (const char* hidden : {"TextItem_r", "TextItem_b", "TextItem_g", "ImageButton0",
                                       "ImageButton1", "ImageButton2", "Text1", "Text2"})
                EXPECT_FALSE(r.Find(hidden).activeSelf()) << hidden;
        }
    }
}

TEST_F(AchievementsViewTest, TheRowShowsTheCurrentStepsRewardAndAGaugeThatStaysInItsBounds) {
    Start();
    auto& contents = row(kTouches).RequireComponent<tarvolin::AchievementsContents>();
    auto& gauge =
        row(kTouches).Find({"PercentRoot", "ImageGauge"}).RequireComponent<engine::Image>();
    struct Case {
        int32_t step, point;
        float fill;
        const char* percent;  // empty: the claim button instead of the gauge
        const char* rewards;
    } cases[] = {
        {0, 30, 0.3f, "30/100", "x2 x0 x0"},
        {0, 100, 0, "", "x2 x0 x0"},
        {0, 5000, 0, "", "x2 x0 x0"},  // far past the step: the button, never an overfull gauge
        {1, 550, 0.5f, "550/1000", "x5 x2 x0"},
        {1, 30, 0.0f, "30/1000",
         "x5 x2 x0"},  // below the step already claimed: empty, not negative
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        record().achievementsStep[kTouches] = c.step;
        record().achievementsPoint[kTouches] = c.point;
        list().RefreshContents(kTouches);
        EXPECT_EQ(RowCounts(kTouches), c.rewards);
        const bool claimable = *c.percent == '\0';
        EXPECT_EQ(row(kTouches).Find("ButtonReward").activeSelf(), claimable);
        EXPECT_EQ(row(kTouches).Find("PercentRoot").activeSelf(), !claimable);
        EXPECT_EQ(row(kTouches).Find("Text1").activeSelf(), !claimable);
        if (!claimable) {
            EXPECT_FLOAT_EQ(gauge.fillAmount(), c.fill);
            EXPECT_EQ(Text(row(kTouches), {"PercentRoot", "TextPercent"}), c.percent);
        }
        EXPECT_EQ(contents.prevClearPoint, c.step == 0 ? 0 : 100);
    }

    // Touches reach the row through the record while the screen is hidden.
    record().achievementsStep[kTouches] = 0;
    record().achievementsPoint[kTouches] = 0;
    list().RefreshContents(kTouches);
    record().AddTouchCount(37, false);
    EXPECT_EQ(Text(row(kTouches), {"PercentRoot", "TextPercent"}), "37/100");
    EXPECT_FLOAT_EQ(gauge.fillAmount(), 0.37f);
}

TEST_F(AchievementsViewTest, AStepStoredPastTheTableShowsTheFinishedRowAndPaysNothing) {
    Start();
    record().achievementsStep[kSheet] = 7;
    record().achievementsPoint[kSheet] = 11;
    list().RefreshContents(kSheet);
    EXPECT_TRUE(row(kSheet).RequireComponent<tarvolin::AchievementsContents>().isMax);
    EXPECT_EQ(Text(row(kSheet), {"ButtonReward", "Text"}), "모든 단계 달성");
    EXPECT_FALSE(row(kSheet).Find("PercentRoot").activeSelf());
    EXPECT_EQ(SkyStars(kSheet), 3);
    const std::size_t before = writes();
    view().OnReward(kSheet);
    EXPECT_FALSE(popup().activeSelf());
    EXPECT_EQ(writes(), before);
}

TEST_F(AchievementsViewTest,
       ThePopupClosesByItsButtonOrTheBackKeyAndTheBackKeyLeavesTheScreenOpen) {
    Start([](UserData& user) { user.achievementsPoint[kBullets] = 10; });  // two steps claimable
    game.Seconds(2);  // past the logo, onto the game screen
    Click(game.canvas().Find({"GameView", "ButtonAchievements"}));
    ASSERT_TRUE(root().activeSelf());
    const std::size_t screenOnly = backActions();

    Click(row(kBullets).Find("ButtonReward"));
    ASSERT_TRUE(popup().activeSelf());
    EXPECT_EQ(PopupCounts(), "x3 x0 x0");
    EXPECT_EQ(backActions(), screenOnly + 1);
    Click(popup().Find("ButtonClose"));
    EXPECT_FALSE(popup().activeSelf());
    EXPECT_EQ(PopupCounts(), "x0 x0 x0");
    EXPECT_EQ(backActions(), screenOnly);
    EXPECT_TRUE(root().activeSelf());

    Click(row(kBullets).Find("ButtonReward"));  // the second step, 10 points, is claimable too
    ASSERT_TRUE(popup().activeSelf());
    EXPECT_EQ(PopupCounts(), "x5 x0 x0");
    game.PressKey(engine::Key::Escape);
    game.Frames(1);
    EXPECT_FALSE(popup().activeSelf());
    EXPECT_TRUE(root().activeSelf());
    EXPECT_EQ(PopupCounts(), "x0 x0 x0");
    game.PressKey(engine::Key::Escape);
    game.Frames(1);
    EXPECT_FALSE(root().activeSelf());
}

TEST_F(AchievementsViewTest, AClaimableRowRaisesTheBadgeAndOpeningOrClosingLowersIt) {
    Start();
    EXPECT_FALSE(badge());
    record().AddTouchCount(99, false);
    EXPECT_FALSE(badge());
    record().AddTouchCount(1, false);  // reaches the first step while the screen is hidden
    EXPECT_TRUE(badge());
    view().Open();
    EXPECT_FALSE(badge());
    view().Close();
    EXPECT_FALSE(badge());

    Start([](UserData& user) { user.achievementsPoint[kSheet] = 3; });  // claimable at start-up
    EXPECT_TRUE(badge());
    view().Open();
    EXPECT_FALSE(badge());
    record().AddAchievementsPoint(kSheet, 1, false);  // a row still claimable raises it again
    EXPECT_TRUE(badge());
    view().Close();
    EXPECT_FALSE(badge());
}

TEST_F(AchievementsViewTest, AWatchedVideoPaysOneToThreeOneToThreeAndOneToTwoItemsSavedOnce) {
    Start();
    std::set<int> seen[3];
    for (int draw = 0; draw < 40; ++draw) {
        const UserData before = record();
        const std::size_t writesBefore = writes();
        view().OnVideoRewardPopupOpen();
        EXPECT_EQ(writes() - writesBefore, 1u);
        ASSERT_TRUE(popup().activeSelf());
        std::string shown;
        for (int n = 0; n < 3; ++n) {
            const BigInteger paid = record().items[n] - before.items[n];
            seen[n].insert(static_cast<int>(paid.ToInt64()));
            shown += (n ? " x" : "x") + paid.ToString();
        }
        EXPECT_EQ(PopupCounts(), shown);
        EXPECT_EQ(Stored().items, record().items);
        game.PressKey(engine::Key::Escape);
        game.Frames(1);
        EXPECT_FALSE(popup().activeSelf());
    }
    EXPECT_EQ(seen[0], (std::set<int>{1, 2, 3}));
    EXPECT_EQ(seen[1], (std::set<int>{1, 2, 3}));
    EXPECT_EQ(seen[2], (std::set<int>{1, 2}));
}

// The shipped table only holds "r", "b" and "g"; the row and the popup both place a count by
// this mapping, so any other letter finds no label instead of a "TextItem_x" that is not there.
TEST(AchievementsRewardLetters, OnlyRBAndGNameAnItem) {
    const std::pair<const char*, int> cases[] = {{"r", 0}, {"b", 1},  {"g", 2},  {"x", -1},
                                                 {"", -1}, {"R", -1}, {"rb", -1}};
    for (const auto& [letter, item] : cases)
        EXPECT_EQ(tarvolin::AchievementsView::ItemOfLetter(letter), item) << letter;
}

}  // namespace
