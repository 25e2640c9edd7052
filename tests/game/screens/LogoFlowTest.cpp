/*
 * Boots the whole game headless and counts frames to check which screens are visible from boot
 * until the logo leaves. A new player is led to the tutorial and a returning one to the game; the
 * latter is set up by advancing the tutorial, quitting and booting the same harness again. The
 * back key and the save on quitting are covered as well.
 */
#include <gtest/gtest.h>

#include "support/GameHarness.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialData.h"

namespace {

using tarvolintest::GameHarness;

// False means either hidden, by itself or through a parent, or not in the canvas at all. The
// returning player's test therefore asks TryFind directly to prove that the tutorial is absent.
bool Shown(GameHarness& game, const char* screen) {
    engine::Node* root = game.canvas().TryFind(screen);
    return root && root->activeInHierarchy();
}

TEST(LogoFlow, EveryScreenStartsHiddenAndANewPlayerGetsTheTutorialAfterTheLogo) {
    GameHarness game;
    game.Boot();
    for (const char* screen : {"LogoView", "TutorialView", "RewardPopup", "GameView", "MenuView",
                               "UpgradeView", "AchievementsView"})
        EXPECT_FALSE(Shown(game, screen)) << screen;

    game.Frames(1);  // the boot object starts and opens the logo
    EXPECT_TRUE(Shown(game, "LogoView"));
    game.Frames(60);  // one frame, then 1.5 s
    EXPECT_TRUE(Shown(game, "LogoView"));
    EXPECT_FALSE(Shown(game, "TutorialView"));
    game.Frames(1);
    EXPECT_FALSE(Shown(game, "LogoView"));
    EXPECT_TRUE(Shown(game, "TutorialView"));
    EXPECT_FALSE(Shown(game, "GameView")) << "the game waits for the end of the tutorial";
    EXPECT_FALSE(Shown(game, "PlayView"));
}

TEST(LogoFlow, AReturningPlayerGoesStraightToTheGameUnderTheLogo) {
    GameHarness game;
    game.Boot();
    tarvolin::DataManager::instance().tutoData().SetNextTutorial();
    game.Quit();

    game.Boot();
    game.Frames(1);
    EXPECT_TRUE(Shown(game, "LogoView"));
    EXPECT_FALSE(Shown(game, "GameView"));
    game.Frames(1);
    EXPECT_TRUE(Shown(game, "GameView"));
    EXPECT_TRUE(Shown(game, "PlayView"));
    EXPECT_TRUE(Shown(game, "LogoView")) << "the logo still covers the game";
    EXPECT_EQ(game.canvas().TryFind("TutorialView"), nullptr);
    // With the two frames above this makes 62, the same frame on which the logo leaves for a new
    // player (1 + 60 + 1).
    game.Frames(60);
    EXPECT_FALSE(Shown(game, "LogoView"));
}

TEST(LogoFlow, BackOpensAndClosesTheMenuEvenDuringTheLogo) {
    GameHarness game;
    game.Boot();
    game.Frames(2);
    game.PressKey(engine::Key::Escape);
    game.Frames(1);
    EXPECT_TRUE(Shown(game, "MenuView"));
    game.PressKey(engine::Key::Escape);
    game.Frames(1);
    EXPECT_FALSE(Shown(game, "MenuView"));
}

TEST(LogoFlow, QuittingSavesThePlayerRecordEvenWhenNothingChanged) {
    GameHarness game;
    game.Boot();
    game.Frames(3);
    // Counted after start-up has settled, so that writes made while booting cannot pass for the
    // save on quitting.
    const long writes = game.preferences().writeCount();
    game.Quit();
    EXPECT_GT(game.preferences().writeCount(), writes);
    EXPECT_TRUE(game.preferences().HasKey("UserData"));
}

}  // namespace
