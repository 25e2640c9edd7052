// The desktop games service: sign-in on the facade's first frame, and the leaderboard and
// achievement screens the game draws, opened from a signed-out start, closed by their button
// or the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesGame.h"
#include "engine/components/Text.h"
#include "game/services/PluginManager.h"
#include "game/services/ServiceScreens.h"
#include "game/state/DataManager.h"
#include "game/state/UserData.h"
#include "game/widgets/EscapeChecker.h"

namespace {

using tarvolin::LeaderboardSink;
using tarvolin::PluginManager;
using tarvolintest::ServicesGame;

// Reads what one named child of a row displays; that child has to carry a Text component.
std::string TextOf(engine::Node& row, const char* part) {
    return row.Find(part).RequireComponent<engine::Text>().text();
}

TEST(GamesService, TheFirstFrameSignsInOnTheDeviceOnlyAndASecondSignInRunsNoFollowUp) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "device");
        tarvolintest::GameHarness game(development);
        game.Boot();
        EXPECT_FALSE(PluginManager::instance().signedIn());
        game.Frames(1);
        EXPECT_EQ(PluginManager::instance().signedIn(), !development);
        EXPECT_EQ(game.Logged("result social login : True"), !development);

        int followUps = 0;
        // The count is read with no frame in between, so this covers a follow-up run inside Login
        // itself.
        PluginManager::instance().Login(tarvolin::Callback([&] { ++followUps; }));
        EXPECT_EQ(followUps, 0) << "already signed in, or silent";
    }
}

TEST(GamesService, OpeningTheLeaderboardsSignedOutSignsInAndShowsTheBestValues) {
    tarvolintest::GameHarness game;
    game.Boot();  // no frame yet: signed out
    PluginManager& services = PluginManager::instance();
    services.OpenLeaderboard();
    // No frame runs between opening and this check, so the sign-in and the opening of the screen
    // both finish inside the one call.
    ASSERT_TRUE(services.signedIn());
    EXPECT_TRUE(game.Logged("result social login : True"));
    tarvolin::GamesServiceView& view = *services.leaderboardView();
    EXPECT_TRUE(view.rootObj().activeSelf());
    ASSERT_EQ(view.rows().size(), 2u);
    EXPECT_EQ(TextOf(*view.rows()[0], "TextName"), "누적 터치");
    EXPECT_EQ(TextOf(*view.rows()[0], "TextValue"), "0");
    // The touch board is row 0 and the steel board row 1. Other checks pick rows by these
    // positions, so a change of order has to be carried through to them.
    EXPECT_EQ(TextOf(*view.rows()[1], "TextName"), "최대 강철 보유량");

    // Opened again while shown: the rows follow the book, the back-key entry stays single.
    services.PostLeaderboard(LeaderboardSink::kSteelLeaderboard, 1234567);
    services.OpenLeaderboard();
    EXPECT_EQ(TextOf(*view.rows()[1], "TextValue"), "1,234,567");
    EXPECT_EQ(view.rows().size(), 2u);
    // A second entry for the same screen would cost the player an extra back press after it had
    // closed.
    EXPECT_EQ(tarvolin::EscapeChecker::instance().escapeAction.size(), 1u);
}

TEST(GamesService, TheAchievementsScreenShowsLockedAndUnlockedAndClosesByButtonAndBackKey) {
    ServicesGame s;
    PluginManager& services = PluginManager::instance();
    // This post counts because ServicesGame has already run two seconds of frames and the first
    // one signed the player in. Posted before that frame, it would be dropped and all five rows
    // would read as locked.
    services.PostAchievements(LeaderboardSink::kItemAchievements[1]);
    services.OpenAchievements();
    ASSERT_TRUE(s.Shown("AchievementsServiceView"));
    const auto& rows = services.achievementsView()->rows();
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(TextOf(*rows[i], "TextName"));
        // Entry 1 of kItemAchievements is expected on row 3. The two icons trade places with the
        // state, so each row shows exactly one of them.
        const bool unlocked = i == 3;  // the blue item's achievement
        EXPECT_EQ(TextOf(*rows[i], "TextValue"), unlocked ? "달성" : "미달성");
        EXPECT_EQ(rows[i]->Find("ImageIcon").activeSelf(), unlocked);
        EXPECT_EQ(rows[i]->Find("ImageIconLocked").activeSelf(), !unlocked);
    }
    EXPECT_EQ(TextOf(*rows[3], "TextName"), "파란 아이템 1,000개 모으기");

    // The back key closes the screen and nothing else; the menu stays shut.
    s.Back();
    EXPECT_FALSE(s.Shown("AchievementsServiceView"));
    EXPECT_FALSE(s.Shown("MenuView"));
    // The entry has to leave the stack together with the screen, or the next back press would be
    // spent on something already closed.
    EXPECT_TRUE(tarvolin::EscapeChecker::instance().escapeAction.empty());

    services.OpenLeaderboard();
    ASSERT_TRUE(s.Shown("LeaderboardServiceView"));
    // Closing by the button takes another route than the back key but must clean up the same way,
    // hence the same check of the stack below.
    s.Click(s.game.canvas().Find({"LeaderboardServiceView", "ButtonClose"}));
    EXPECT_FALSE(s.Shown("LeaderboardServiceView"));
    EXPECT_TRUE(tarvolin::EscapeChecker::instance().escapeAction.empty());
}

TEST(GamesService, TheRecordsPeriodicPostReachesTheScreenAndTheDevelopmentEnvironmentShowsNothing) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "device");
        ServicesGame s(development);
        // The touches go into the player's record, not to the service. One record feeds both
        // screens: 10001 touches appear as 10,001 on the first leaderboard row and unlock the
        // first achievement.
        tarvolin::DataManager::instance().userData().AddTouchCount(10001, false);
        s.game.Seconds(5.1);  // the automatic save posts the record's values
        PluginManager::instance().OpenLeaderboard();
        PluginManager::instance().OpenAchievements();
        EXPECT_EQ(s.Shown("LeaderboardServiceView"), !development);
        EXPECT_EQ(s.Shown("AchievementsServiceView"), !development);
        // With neither screen shown in development, there are no rows to read in that pass.
        if (development) continue;
        EXPECT_EQ(TextOf(*PluginManager::instance().leaderboardView()->rows()[0], "TextValue"),
                  "10,001");
        EXPECT_EQ(TextOf(*PluginManager::instance().achievementsView()->rows()[0], "TextValue"),
                  "달성");
    }
}

}  // namespace
