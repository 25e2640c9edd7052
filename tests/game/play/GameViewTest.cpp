/*
 * Presses the game screen's buttons and compares what the view shows with what the controller and
 * the record hold. A click spends an item from the record, switches its effect on in the
 * controller and starts a cool-down that advances with the frames; when it runs out, the effect
 * and the cover end together. Automatic use repeats the same step from a routine of its own. The
 * helpers read the labels and pictures themselves, so a value that is right in the record but not
 * shown still fails.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "PlayFixture.h"
#include "engine/routines/RoutineRunner.h"
#include "game/core/ColorTemplete.h"
#include "game/screens/GameView.h"
#include "game/widgets/UIButton.h"

namespace {

using tarvolin::BigInteger;

class GameScreen : public PlayTest {
protected:
    void SetUp() override {
        // Only Build here, because opening the view is what starts the field.
        Build();
        view = std::make_unique<tarvolin::GameView>(
            *gameView, tarvolin::GameView::Services{controller, controller});
        view->Open();
        controller->itemProbaility = 0;
    }
    // Drops the view while the nodes and the controller it was built on still exist.
    void TearDown() override { view.reset(); }

    engine::Node& button(int n) const { return gameView->Find("ButtonItem" + std::to_string(n)); }
    engine::Image& cover(int n) const {
        return button(n).Find("ImageCover").RequireComponent<engine::Image>();
    }
    engine::Node& coolTime(int n) const { return button(n).Find("TextCoolTime"); }
    std::string coolText(int n) const {
        return coolTime(n).RequireComponent<engine::Text>().text();
    }
    std::string countText(int n) const {
        return gameView->Find("TextItemCount" + std::to_string(n))
            .RequireComponent<engine::Text>()
            .text();
    }
    // The opacity tells whether any are held: 0.35 with none, 1 otherwise.
    float pictureAlpha(int n) const {
        return button(n).Find("Image").RequireComponent<engine::Image>().color().a;
    }
    // Raises the button's click event directly, so no pointer position or frame is needed and the
    // effects can be checked on the next line.
    void Click(const char* name) {
        gameView->Find(name).RequireComponent<tarvolin::UIButton>().onClick().Invoke();
    }

    std::unique_ptr<tarvolin::GameView> view;
};

TEST_F(GameScreen, OpeningShowsTheScreenAndStartsTheField) {
    EXPECT_TRUE(gameView->activeSelf());
    EXPECT_TRUE(controller->isPlaying());
    EXPECT_EQ(gameView->Find("TextSteelCount").RequireComponent<engine::Text>().text(), "x0");
    // No frame runs between this and the check, so the label has to follow the record at once.
    record().AddSteel(BigInteger(1234), false);
    EXPECT_EQ(gameView->Find("TextSteelCount").RequireComponent<engine::Text>().text(), "x1,234");
    for (int n = 0; n < 6; ++n)
        EXPECT_FALSE(
            gameView->Find({"ButtonUpgrade", "ImageNotyIcon" + std::to_string(n)}).activeSelf());
    view->RefreshUpgradeIcon(4, true);
    EXPECT_TRUE(gameView->Find({"ButtonUpgrade", "ImageNotyIcon4"}).activeSelf());
    view->RefreshUpgradeIconAll(false);
    EXPECT_FALSE(gameView->Find({"ButtonUpgrade", "ImageNotyIcon4"}).activeSelf());
}

TEST_F(GameScreen, AnItemWithNoneHeldIsDimmedAndIgnored) {
    EXPECT_EQ(countText(1), "0");
    EXPECT_FLOAT_EQ(pictureAlpha(1), 0.35f);
    Click("ButtonItem1");
    // Both flags are checked, since a refused press must neither mark the item as in use in the
    // view nor start its effect in the controller.
    EXPECT_FALSE(view->usingItem[1]);
    EXPECT_FALSE(controller->itemUse1);
    EXPECT_FALSE(coolTime(1).activeSelf());
}

TEST_F(GameScreen, TheCoolDownCountsAHundredTenthsThenEndsTheEffect) {
    record().AddItem(0, 2, false);
    EXPECT_EQ(countText(0), "2");
    EXPECT_FLOAT_EQ(pictureAlpha(0), 1.0f);
    Click("ButtonItem0");
    EXPECT_TRUE(view->usingItem[0]);
    EXPECT_TRUE(controller->itemUse0);
    EXPECT_FLOAT_EQ(hero().addPower, 2.0f);
    EXPECT_EQ(countText(0), "1");
    EXPECT_TRUE(cover(0).node().activeSelf());
    EXPECT_TRUE(coolTime(0).activeSelf());
    // A hundred waits of 0.1 s make 10 s. Step 0 shows 10.0 with a full cover, step 99 shows 0.1
    // with a hundredth of it left, and the frame after that ends everything.
    for (int step = 0; step < 100; ++step) {
        SCOPED_TRACE(step);
        char expected[8];
        std::snprintf(expected, sizeof expected, "%.1f", (100 - step) / 10.0);
        EXPECT_EQ(coolText(0), expected);
        EXPECT_NEAR(cover(0).fillAmount(), (100 - step) / 100.0, 1e-4);
        EXPECT_TRUE(controller->itemUse0) << "the effect lasts all hundred waits";
        if (step == 50) {
            Click("ButtonItem0");  // pressed during its cool-down
            EXPECT_EQ(countText(0), "1") << "not spent again";
            // One is left after the first use, so three more make 4. The cool-down in progress
            // must neither hide nor delay the new count.
            record().AddItem(0, 3, false);  // a drop arrives meanwhile
            EXPECT_EQ(countText(0), "4") << "shown at once";
        }
        Frame(0.1f);
    }
    EXPECT_FALSE(cover(0).node().activeSelf());
    EXPECT_FALSE(coolTime(0).activeSelf());
    EXPECT_FALSE(controller->itemUse0);
    EXPECT_FALSE(view->usingItem[0]);
    EXPECT_FLOAT_EQ(hero().addPower, 1.0f);
    EXPECT_EQ(countText(0), "4");
}

TEST_F(GameScreen, UsingTheLastItemDimsItWhileTheCoverCountsDown) {
    record().AddItem(2, 1, false);
    Click("ButtonItem2");
    EXPECT_EQ(countText(2), "0");
    EXPECT_FLOAT_EQ(pictureAlpha(2), 0.35f);
    Seconds(5, 0.1f);
    EXPECT_TRUE(cover(2).node().activeSelf());
    EXPECT_TRUE(controller->itemUse2);
    // Together with the 5 s above this makes 10.05 s, just past the end of the cool-down.
    Seconds(5.05, 0.1f);
    EXPECT_FALSE(controller->itemUse2);
}

TEST_F(GameScreen, AutomaticUseTriesEveryHeldItemEachSecondAndStopsAtOnce) {
    // Used at the end to count the running routines, which shows a leftover one that the labels
    // would not.
    const auto& runner = scene.System<engine::RoutineRunner>();
    for (int n = 0; n < 3; ++n) record().AddItem(n, 2, false);
    Click("ButtonAutoUseItem");
    EXPECT_TRUE(view->autoUseItem);
    EXPECT_EQ(
        gameView->Find({"ButtonAutoUseItem", "Text"}).RequireComponent<engine::Text>().color(),
        tarvolin::ColorTemplete::blue);
    EXPECT_FALSE(view->usingItem[0]) << "the first try comes one frame later";
    Frame();
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(view->usingItem[n]) << n;
    EXPECT_EQ(record().itemUseCount, BigInteger(3));
    Seconds(11.5, 0.1f);  // the cool-downs end at 10 s, the next try is within a second
    // Two of each item were given, so six uses empty the stock.
    EXPECT_EQ(record().itemUseCount, BigInteger(6));

    Click("ButtonAutoUseItem");
    EXPECT_EQ(
        gameView->Find({"ButtonAutoUseItem", "Text"}).RequireComponent<engine::Text>().color(),
        tarvolin::ColorTemplete::black);
    // Restocked, so that the unchanged count below comes from the switch and not from having
    // nothing to use. The 12 s outlast every cool-down and another try.
    for (int n = 0; n < 3; ++n) record().AddItem(n, 1, false);
    Seconds(12, 0.1f);
    EXPECT_EQ(record().itemUseCount, BigInteger(6)) << "switched off: no more uses";

    // On, off and on again within a second leaves exactly one routine acting.
    Click("ButtonAutoUseItem");
    // Switching off has to cancel the waiting routine, not just clear a flag: otherwise the next
    // press would leave two routines trying side by side.
    Click("ButtonAutoUseItem");
    Click("ButtonAutoUseItem");
    // Long enough for the first try, which uses the three items held, and far shorter than their
    // 10 s cool-downs, so all three still count.
    Seconds(1.2, 0.1f);
    EXPECT_EQ(runner.ActiveCount(), 1u + 3u) << "one automatic-use routine and three cool-downs";
}

TEST_F(GameScreen, ItemButtonsStandWhereFlyersEnd) {
    // The controller keeps these end points itself, so they must agree with where the screen's
    // buttons really stand.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(controller->itemButtonPos[n], button(n).WorldPosition());
}

}  // namespace
