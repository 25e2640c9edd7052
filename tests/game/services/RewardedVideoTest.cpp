// The desktop rewarded video: a countdown on the game's clock that pays through the
// achievements screen's popup when watched to the end, and pays nothing when skipped by its
// button or the back key. It covers the screens under it while it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ServicesGame.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "game/screens/AchievementsView.h"
#include "game/screens/ViewManager.h"
#include "game/services/PluginManager.h"
#include "game/services/VideoStandIn.h"
#include "game/state/DataManager.h"
#include "game/state/UserData.h"
#include "game/widgets/EscapeChecker.h"

namespace {

using tarvolin::PluginManager;
using tarvolintest::ServicesGame;

// The helpers reach the screens and the back-key stack through singletons of the running game, so
// a test builds its ServicesGame before it calls them.
class RewardedVideoTest : public ::testing::Test {
protected:
    // Opens the achievements screen and presses its video button, as the player does.
    void StartVideo(ServicesGame& s) {
        achievements().Open();
        // Click also runs the frame that handles the press, so the video is up when the next line
        // looks. If that ASSERT_TRUE fails, it leaves only this helper and the calling test goes
        // on.
        s.Click(s.game.canvas().Find({"AchievementsView", "ButtonVideo"}));
        ASSERT_TRUE(s.Shown("RewardedVideoView"));
    }
    tarvolin::AchievementsView& achievements() {
        return *tarvolin::ViewManager::instance().achievementsView;
    }
    // How many video reward popups are open, counted by their entries on the back-key stack.
    long RewardPopupsOpen() {
        const auto& stack = tarvolin::EscapeChecker::instance().escapeAction;
        // Callbacks are compared by value: one built here from the same method and the same screen
        // object equals the entry the popup pushed.
        return std::count(
            stack.begin(), stack.end(),
            tarvolin::Callback::Of<&tarvolin::AchievementsView::OnVideroRewardPopupClose>(
                &achievements()));
    }
    std::string Countdown(ServicesGame& s) {
        return s.game.canvas()
            .Find({"RewardedVideoView", "Countdown", "TextCountdown"})
            .RequireComponent<engine::Text>()
            .text();
    }
};

TEST_F(RewardedVideoTest, WatchedToTheEndItOpensTheRewardPopupOnceInBothModes) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "device");
        ServicesGame s(development);
        StartVideo(s);
        // The seconds left are rounded up. Just after the start the text is 5, and after 4.8
        // seconds, with about 0.2 left, it is still 1 and not 0.
        EXPECT_EQ(Countdown(s), "5");
        const float fill = s.game.canvas()
                               .Find({"RewardedVideoView", "Progress", "ImageProgressFill"})
                               .RequireComponent<engine::Image>()
                               .fillAmount();
        // Click has already run a frame of the video, so the bar may have moved a little. A fill
        // of 0.05 would be a quarter of a second out of five.
        EXPECT_LT(fill, 0.05f);
        s.game.Seconds(4.8);
        EXPECT_TRUE(s.Shown("RewardedVideoView"));
        EXPECT_EQ(Countdown(s), "1");
        EXPECT_FALSE(achievements().achievementsRewardPopup->activeSelf());

        // This brings the total to 5.1 seconds, just past the end of the video.
        s.game.Seconds(0.3);
        EXPECT_FALSE(s.Shown("RewardedVideoView"));
        EXPECT_TRUE(achievements().achievementsRewardPopup->activeSelf());
        EXPECT_EQ(RewardPopupsOpen(), 1);
        // Six seconds is longer than a whole video, so a timer left running would have paid a
        // second time by now.
        s.game.Seconds(6);
        EXPECT_EQ(RewardPopupsOpen(), 1) << "one video, one reward";
        EXPECT_TRUE(s.Shown("AchievementsView"));
    }
}

TEST_F(RewardedVideoTest, TheSkipButtonAndTheBackKeySkipAndPayNothing) {
    ServicesGame s;
    auto& record = tarvolin::DataManager::instance().userData();
    // Taken once before both passes, so a reward paid by either way of skipping would show.
    const auto itemsBefore = record.items;
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "skip button" : "back key");
        // On the second pass the achievements screen is still open from the first, and StartVideo
        // opens it again.
        StartVideo(s);
        s.game.Seconds(2);
        if (byButton)
            s.Click(s.game.canvas().Find({"RewardedVideoView", "ButtonSkip"}));
        else
            s.Back();
        EXPECT_FALSE(s.Shown("RewardedVideoView"));
        EXPECT_TRUE(s.Shown("AchievementsView")) << "the back key closed the video only";
        // Two seconds before the skip and six after it make eight, well beyond the point where the
        // five-second video would have paid.
        s.game.Seconds(6);
        EXPECT_EQ(RewardPopupsOpen(), 0);
        EXPECT_FALSE(achievements().achievementsRewardPopup->activeSelf());
        EXPECT_EQ(record.items, itemsBefore);
    }
}

TEST_F(RewardedVideoTest, ASecondRequestWhilePlayingNeitherRestartsNorDoublesTheVideo) {
    ServicesGame s;
    StartVideo(s);
    s.game.Seconds(3);
    PluginManager::instance().ShowRewardedAd();
    // Three of the five seconds are gone, so 2 is shown; a restarted video would show 5.
    EXPECT_EQ(Countdown(s), "2");
    // The first video is over at 5.2 seconds, while one restarted at 3 would run until about 8.
    s.game.Seconds(2.2);
    EXPECT_FALSE(s.Shown("RewardedVideoView")) << "it ends when the first request's video ends";
    EXPECT_EQ(RewardPopupsOpen(), 1);
    // A video that ends by itself must also take its Skip entry off the back-key stack, or a later
    // back press would skip a video that is no longer playing.
    EXPECT_EQ(std::count(tarvolin::EscapeChecker::instance().escapeAction.begin(),
                         tarvolin::EscapeChecker::instance().escapeAction.end(),
                         tarvolin::Callback::Of<&tarvolin::VideoStandIn::Skip>(
                             PluginManager::instance().videoView())),
              0);
}

TEST_F(RewardedVideoTest, WhilePlayingItTakesTheTapsMeantForThePlayField) {
    ServicesGame s;
    auto& record = tarvolin::DataManager::instance().userData();
    const engine::Vec2 field{360, 640};
    s.game.Tap(field);
    s.game.Frames(1);
    const tarvolin::BigInteger afterOneTap = record.touchCount;
    ASSERT_GT(afterOneTap, tarvolin::BigInteger(0)) << "the tap reaches the field without a video";

    // Asked for directly and not through the achievements screen, so that only the video lies
    // between the tap and the play field.
    PluginManager::instance().ShowRewardedAd();
    // Without this wait the guard could swallow the tap, and the test would pass even if the video
    // let taps through.
    s.game.Frames(4);  // past the touch panel's guard interval
    s.game.Tap(field);
    s.game.Frames(1);
    EXPECT_EQ(record.touchCount, afterOneTap);
}

}  // namespace
