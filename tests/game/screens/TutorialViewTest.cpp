// The tutorial on the real scene, headless: its four pages and the buttons that move them on,
// the demonstration shots and what they pay, the stored progress across restarts, and the game
// it hands over to.
#include <gtest/gtest.h>

#include <string>

#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "game/play/LastWeapon.h"
#include "game/play/PlayController.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/TutorialDataCodec.h"
#include "game/state/UserData.h"
#include "support/GameHarness.h"

namespace {

using tarvolin::DataManager;
using tarvolintest::GameHarness;

// Plays the tutorial by tapping its buttons on a booted game and checks the pages, the live record
// and the progress in the store. A press on the first page fires a demonstration shot that pays
// steel and touches when its flight ends; the first shot also reveals the button that leads on.
// The pages then follow one another, and leaving the last one stores the progress and brings up
// the game. The helpers advance one frame per press, so shots and page turns can overlap with
// flights still under way.
class TutorialViewTest : public ::testing::Test {
protected:
    // A new player's run, up to the tutorial's first page (one frame, then the logo's 1.5 s).
    void StartTutorial() {
        game.Boot();
        game.Frames(62);
        ASSERT_TRUE(Shown("TutorialView"));
    }

    bool Shown(const char* screen) {
        // TryFind gives null for a node that no longer exists, as with the tutorial once it has
        // ended, so a screen that is gone counts as not shown.
        engine::Node* root = game.canvas().TryFind(screen);
        return root && root->activeInHierarchy();
    }
    engine::Node& Page(int n) {
        return game.canvas().Find({"TutorialView", "Tuto (" + std::to_string(n) + ")"});
    }
    std::string TextOf(engine::Node& node) { return node.RequireComponent<engine::Text>().text(); }
    DataManager::UserData& record() { return DataManager::instance().userData(); }
    int StoredProgress() {
        // Read from the store and not from the live object: 0 until the tutorial has been
        // finished, 1 afterwards.
        return tarvolin::TutorialDataCodec::FromGraph(
                   tarvolin::RecordText::Decode(game.preferences().GetString("TutorialData")))
            .currentTutoNum();
    }
    // A press and release at the centre of a control, then the frame that handles it.
    void Click(engine::Node& control) {
        // The offset turns world coordinates, with their origin in the middle, into tap
        // coordinates.
        game.Tap(control.WorldRect().Center() + engine::Vec2{360, 640});
        game.Frames(1);
    }
    void Shoot() { Click(Page(0).Find("ButtonTouch")); }
    void Next(int page) { Click(Page(page).Find("ButtonNext")); }
    // Only page `shown` of the four is up.
    void ExpectOnlyPage(int shown) {
        for (int n = 0; n < 4; ++n) EXPECT_EQ(Page(n).activeSelf(), n == shown) << "page " << n;
    }

    GameHarness game;
};

TEST_F(TutorialViewTest, ANewPlayerShootsThenPagesThroughTheFourStepsIntoTheGame) {
    StartTutorial();
    ExpectOnlyPage(0);
    engine::Node& first = Page(0);
    EXPECT_TRUE(first.Find("Tuto0").activeSelf());
    EXPECT_FALSE(first.Find("Tuto1").activeSelf());
    EXPECT_FALSE(first.Find("ButtonNext").activeSelf()) << "the way on shows after the first shot";
    EXPECT_FALSE(Shown("GameView"));
    EXPECT_FALSE(Shown("PlayView"));

    Shoot();
    EXPECT_FALSE(first.Find("Tuto0").activeSelf());
    EXPECT_TRUE(first.Find("Tuto1").activeSelf());
    EXPECT_TRUE(first.Find("ButtonNext").activeSelf());
    // The flying bullet hangs below the muzzle node, so looking for it there tells whether a shot
    // is still under way.
    engine::Node& muzzle = first.Find({"Weapon", "BulletPos"});
    EXPECT_NE(muzzle.TryFind("HeroBullet"), nullptr) << "the demonstration bullet flies";
    EXPECT_EQ(record().steel.ToString(), "0") << "paid when it lands, not when it leaves";

    game.Seconds(1.6);
    EXPECT_EQ(TextOf(first.Find({"Tuto1", "Text"})), "x1");
    EXPECT_EQ(record().steel.ToString(), "1");
    EXPECT_EQ(record().touchCount.ToString(), "1");
    EXPECT_EQ(record().lastWeaponTouchCount, 1);
    EXPECT_EQ(muzzle.TryFind("HeroBullet"), nullptr) << "gone when its flight ends";

    for (int page = 0; page < 3; ++page) {
        Next(page);
        ExpectOnlyPage(page + 1);
        EXPECT_TRUE(Page(page + 1).Find("ButtonNext").activeSelf());
        // Turning pages 0 to 2 stores nothing; the progress moves to 1 only with the press on page
        // 3.
        EXPECT_EQ(StoredProgress(), 0);
    }
    Next(3);
    game.Frames(1);
    EXPECT_EQ(game.canvas().TryFind("TutorialView"), nullptr);
    EXPECT_TRUE(Shown("GameView"));
    EXPECT_TRUE(Shown("PlayView"));
    EXPECT_EQ(TextOf(game.canvas().Find({"GameView", "TextSteelCount"})), "x1");
    EXPECT_EQ(StoredProgress(), 1);
}

TEST_F(TutorialViewTest, QuickShotsEachPayAMomentLaterAndAShotLeftInFlightAtTheEndIsNotPaid) {
    StartTutorial();
    for (int shot = 0; shot < 3; ++shot) Shoot();
    // The shots leave one frame apart. None has paid after 0.75 seconds and all three have after
    // 1.55, so the payment belongs to the end of each flight and quick shots do not replace one
    // another.
    game.Seconds(0.75);
    EXPECT_EQ(record().steel.ToString(), "0");
    EXPECT_EQ(TextOf(Page(0).Find({"Tuto1", "Text"})), "x0");
    game.Seconds(0.8);
    EXPECT_EQ(TextOf(Page(0).Find({"Tuto1", "Text"})), "x3");
    EXPECT_EQ(record().steel.ToString(), "3");
    EXPECT_EQ(record().touchCount.ToString(), "3");

    // Four page turns take four frames, far less than a flight, so the tutorial ends with this
    // shot in the air. The 2 seconds that follow would be enough for it to land, yet the counts
    // stay at 3.
    Shoot();  // and straight through the pages
    for (int page = 0; page < 4; ++page) Next(page);
    game.Seconds(2);
    EXPECT_TRUE(Shown("GameView"));
    EXPECT_EQ(record().steel.ToString(), "3");
    EXPECT_EQ(record().touchCount.ToString(), "3");
    EXPECT_EQ(record().lastWeaponTouchCount, 3);
}

TEST_F(TutorialViewTest,
       TheProgressIsStoredOnlyAtTheEndSoAQuitterStartsAgainAndAFinisherNeverDoes) {
    StartTutorial();
    Shoot();
    game.Seconds(1.6);
    Next(0);
    Next(1);
    game.Quit();

    // The second run starts from nothing but the store: the page reached is forgotten and the way
    // on is hidden again, while the steel stays.
    StartTutorial();
    ExpectOnlyPage(0);
    EXPECT_TRUE(Page(0).Find("Tuto0").activeSelf());
    EXPECT_FALSE(Page(0).Find("ButtonNext").activeSelf());
    EXPECT_EQ(record().steel.ToString(), "1") << "what the shot paid was kept";
    // Needed before paging, because the button that leads on stays hidden until a shot is fired in
    // this run.
    Shoot();
    for (int page = 0; page < 4; ++page) Next(page);
    game.Quit();

    game.Boot();
    EXPECT_EQ(StoredProgress(), 1);
    game.Frames(2);
    EXPECT_EQ(game.canvas().TryFind("TutorialView"), nullptr);
    // After two frames the logo's time is not yet up, so the game screen is already active beneath
    // it.
    EXPECT_TRUE(Shown("GameView"));
    game.Seconds(2);
    EXPECT_FALSE(Shown("LogoView"));
    EXPECT_TRUE(Shown("GameView"));
}

TEST_F(TutorialViewTest,
       DemonstrationShotsNeverFillTheGaugeSoTheFirstTapInTheGameFiresTheLastWeapon) {
    game.Boot();
    // Four shots from 197 would make 201, but the tutorial stops the count at 199 while still
    // paying 4 steel. The 200th touch is thus left for the game, where it fires the weapon and
    // sets the gauge back to 0.
    record().lastWeaponTouchCount = 197;  // carried over from an earlier, unfinished tutorial
    record().SaveData();
    game.Quit();

    StartTutorial();
    for (int shot = 0; shot < 4; ++shot) Shoot();
    game.Seconds(1.6);
    EXPECT_EQ(TextOf(Page(0).Find({"Tuto1", "Text"})), "x4");
    EXPECT_EQ(record().steel.ToString(), "4");
    EXPECT_EQ(record().lastWeaponTouchCount, 199);

    for (int page = 0; page < 4; ++page) Next(page);
    EXPECT_EQ(TextOf(game.canvas().Find({"GameView", "TextLastWeaponGaugeCount"})), "199/200");
    tarvolin::PlayController& play = tarvolin::PlayController::instance();
    ASSERT_TRUE(play.lastWeapon.get());
    EXPECT_FALSE(play.lastWeapon->node().activeSelf());
    game.Tap({360, 640});
    game.Frames(1);
    EXPECT_TRUE(play.lastWeapon->node().activeSelf());
    EXPECT_EQ(record().lastWeaponTouchCount, 0);
    EXPECT_EQ(TextOf(game.canvas().Find({"GameView", "TextLastWeaponGaugeCount"})), "0/200");
}

}  // namespace
