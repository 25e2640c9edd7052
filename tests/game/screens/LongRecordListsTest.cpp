#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/data/GameData.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "support/GameHarness.h"

namespace {

using tarvolintest::GameHarness;

// A record saved with more support weapons than the current table (a newer release, or an
// edited store) must still reach the play field instead of freezing on the logo.
TEST(LongRecordLists, ASupportWeaponListLongerThanTheTableStillPlays) {
    GameHarness game;
    game.Boot();
    auto& record = tarvolin::DataManager::instance().userData();
    const std::size_t weapons = tarvolin::GameData::weaponList.size();
    record.weaponLevels.assign(weapons + 3, 1);
    record.SaveData();
    tarvolin::DataManager::instance().tutoData().SetNextTutorial();
    game.Quit();

    game.Boot();
    game.Seconds(3);
    EXPECT_FALSE(game.canvas().Find("LogoView").activeSelf()) << "stuck on the logo";
    EXPECT_TRUE(game.canvas().Find("GameView").activeInHierarchy());
    EXPECT_TRUE(game.canvas().Find("PlayView").activeInHierarchy());
    EXPECT_FALSE(game.Logged("routine of")) << "the hand-over failed";
    EXPECT_EQ(tarvolin::DataManager::instance().userData().weaponLevels.size(), weapons + 3)
        << "the record keeps its own list";
}

// Whatever still goes wrong in the hand-over stops the game, naming the cause, instead of
// leaving the logo up with nothing to tap.
TEST(LongRecordLists, AFailureInTheLogosHandOverStopsTheGameSayingWhy) {
    GameHarness game;
    game.Boot();
    tarvolin::DataManager::instance().tutoData().SetNextTutorial();
    game.Quit();
    game.Boot();
    // A look no table has, put in after loading so nothing fits it back.
    tarvolin::DataManager::instance().userData().heroEquippedWeaponCostume = 9999;
    game.Seconds(1);
    const std::string& why = game.scene().runtime().stopReason;
    EXPECT_NE(why.find("the logo could not hand over to the game screen"), std::string::npos)
        << why;
    EXPECT_NE(why.find("9999"), std::string::npos) << "the cause is named: " << why;
    EXPECT_TRUE(game.scene().runtime().quitRequested);
    EXPECT_TRUE(game.Logged("the logo could not hand over"));
}

}  // namespace
