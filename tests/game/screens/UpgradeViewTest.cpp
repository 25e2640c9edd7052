// The upgrade screen on the real scene and tables, headless: panels, labels and badges that
// follow the steel, purchases from the buttons, result popups and equipping, and the play field
// reloading what a purchase changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "game/core/ColorTemplete.h"
#include "game/data/GameData.h"
#include "game/play/LastWeapon.h"
#include "game/play/PlayController.h"
#include "game/screens/UpgradeView.h"
#include "game/screens/ViewManager.h"
#include "game/screens/lists/ContentActivator.h"
#include "game/screens/lists/ContentsRoot.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/widgets/EscapeChecker.h"
#include "game/widgets/UIButton.h"
#include "support/GameHarness.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::GameData;
using tarvolintest::GameHarness;

class UpgradeViewTest : public ::testing::Test {
protected:
    // A returning player on the game screen, the upgrade screen not yet open. `prepare` edits
    // the stored record before the game that shows it starts.
    void Start(const std::function<void(tarvolin::DataManager::UserData&)>& prepare = {}) {
        // The first run serves to finish the tutorial and edit the record. The screen under test
        // is built by the second boot, so its panels show the prepared values from the start and
        // not after a later refresh.
        game.Boot();
        tarvolin::DataManager::instance().tutoData().SetNextTutorial();
        if (prepare) {
            prepare(record());
            record().SaveData();
        }
        game.Quit();
        game.Boot();
        game.Seconds(2);  // the logo has gone: nothing covers the game
    }

    tarvolin::DataManager::UserData& record() {
        return tarvolin::DataManager::instance().userData();
    }
    tarvolin::UpgradeView& view() { return *tarvolin::ViewManager::instance().upgradeView; }
    engine::Node& root() { return game.canvas().Find("UpgradeView"); }
    engine::Node& panel(int tab) {
        return root().Find({"ScrollView" + std::to_string(tab), "UpgradeRoot"});
    }
    engine::Text& text(engine::Node& node, std::initializer_list<std::string_view> path) {
        return node.Find(path).RequireComponent<engine::Text>();
    }
    bool badge(int n) {
        // The badges sit on the game screen's upgrade button, outside the upgrade screen, and can
        // be read while that screen is closed.
        return game.canvas()
            .Find({"GameView", "ButtonUpgrade", "ImageNotyIcon" + std::to_string(n)})
            .activeSelf();
    }
    engine::Node& row(int tab, int idx) {
        auto& list = root()
                         .Find({"ScrollView" + std::to_string(tab), "Viewport", "ContentActivator"})
                         .RequireComponent<tarvolin::ContentActivator>();
        // Asks the list for the row by its index, which also works for a row outside the visible
        // window.
        return list.GetContents(idx).node();
    }
    // A press and release at the centre of a control, then the frame that handles it.
    void Click(engine::Node& control) {
        game.Tap(control.WorldRect().Center() + engine::Vec2{360, 640});
        game.Frames(1);
    }
    // False leaves out the save; the labels and badges still follow the new amount.
    void Earn(const BigInteger& steel) { record().AddSteel(steel, false); }

    struct ResultPopup {
        const char* popup;
        std::function<void()> buy;
    };
    // Every result popup with a purchase that opens it. A support weapon greets only its first
    // level (and every fifth): each call buys a new one.
    std::vector<ResultPopup> ResultPopups() {
        return {{"HeroBulletCostumeResultPopup", [this] { view().OnHeroUpgrade(); }},
                {"HeroCostumeResultPopup", [this] { view().OnCostume(); }},
                {"HeroWeaponCostumeResultPopup", [this] { view().OnHeroWeapon(); }},
                {"WeaponResultPopup", [this] { view().OnWeaponBuy(nextWeapon_++); }},
                {"SteelSheetResultPopup", [this] { view().OnSteelSheetUpgrade(); }},
                {"LastWeaponResultPopup", [this] { view().OnLastWeaponUpgrade(); }}};
    }

    GameHarness game;
    int nextWeapon_ = 0;
};

TEST_F(UpgradeViewTest, AFreshRecordShowsLevelOnePanelsAndPricesThatFollowTheSteel) {
    Start();
    // The bullet panel shows the stored level plus one, so level 0 reads Lv.1, while panels 4 and
    // 5 show the stored level as it is.
    EXPECT_EQ(text(panel(0), {"TextLevel"}).text(), "Lv.1");
    EXPECT_EQ(text(panel(0), {"TextInfo"}).text(),
              "위력 : " + GameData::heroBulletList[0].power.ToString());
    EXPECT_EQ(text(panel(0), {"TextCost"}).text(),
              "비용 : " + GameData::heroBulletList[0].cost.ToComma());
    EXPECT_EQ(text(panel(4), {"TextLevel"}).text(), "현재 Lv.0");
    EXPECT_EQ(text(panel(5), {"TextLevel"}).text(), "현재 Lv.0");
    EXPECT_EQ(text(panel(4), {"TextUpgradeProbaility"}).text(),
              "강화 성공률 : " + std::to_string(GameData::steelSheetList[0].upgradeProbaility));

    engine::Text& label = text(panel(0), {"ButtonBuy", "Text"});
    EXPECT_EQ(label.text(), "비용부족");
    EXPECT_FALSE(badge(0));
    const BigInteger price = GameData::heroBulletList[0].cost;
    // Brings the steel to one below the price whatever the record held before: with a price of 10
    // and 3 in hand it would add 6. The single unit added next then tests the exact boundary.
    Earn(price - BigInteger(1) - record().steel);
    EXPECT_EQ(label.text(), "비용부족");
    EXPECT_FALSE(badge(0));
    Earn(BigInteger(1));  // exactly the price
    EXPECT_EQ(label.text(), "강화가능");
    EXPECT_EQ(label.color(), tarvolin::ColorTemplete::red);
    EXPECT_TRUE(badge(0));
    EXPECT_EQ(text(root(), {"TextSteelCount"}).text(), "x" + record().steel.ToComma());

    // A raised badge stays when the steel falls, until its page is shown or the screen closes.
    record().UseSteel(record().steel, false);
    EXPECT_EQ(label.text(), "비용부족");
    EXPECT_TRUE(badge(0));
    view().Open();
    view().ChangeScrollView(0);
    EXPECT_FALSE(badge(0));
    // The badge comes back although its page is the one being shown; only showing the page again
    // or closing the screen lowers it.
    Earn(price);
    EXPECT_TRUE(badge(0));
    view().Close();
    for (int n = 0; n < 6; ++n) EXPECT_FALSE(badge(n)) << n;
}

TEST_F(UpgradeViewTest, TabsMoveTheHighlightShowOnePageAndKeepTheTabAcrossClosing) {
    Start();
    auto tint = [&](int n) {
        return root()
            .Find({"ButtonTap" + std::to_string(n), "Image"})
            .RequireComponent<engine::Image>()
            .color();
    };
    const engine::Color highlight = tint(0);
    // If the first tab were white, the comparisons below could not tell a selected tab from the
    // others.
    ASSERT_FALSE(highlight == engine::Color::White()) << "the first tab carries the highlight";
    view().Open();
    Click(root().Find("ButtonTap4"));
    EXPECT_EQ(view().currentTap, 4);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(root().Find("ScrollView" + std::to_string(n)).activeSelf(), n == 4) << n;
        EXPECT_EQ(tint(n), n == 4 ? highlight : engine::Color::White()) << n;
    }
    Earn(GameData::steelSheetList[0].cost);  // raises badge 4
    ASSERT_TRUE(badge(4));
    // ChangeScrollView lowers the badge of the page it shows, so a badge still raised after this
    // press proves that the shown tab was not opened a second time.
    Click(root().Find("ButtonTap4"));  // the selected tab again changes nothing
    EXPECT_EQ(tint(4), highlight);
    EXPECT_TRUE(badge(4)) << "pressing the shown tab does not show its page again";

    game.PressKey(engine::Key::Escape);
    game.Frames(1);
    EXPECT_FALSE(root().activeSelf());
    view().Open();
    EXPECT_EQ(view().currentTap, 4);
    EXPECT_TRUE(root().Find("ScrollView4").activeSelf());
}

TEST_F(UpgradeViewTest, BuyingABulletLevelCraftsALookThatThePopupEquipsOnTheField) {
    Start();
    view().Open();
    const BigInteger price = GameData::heroBulletList[0].cost;
    // Exactly the price, so the steel must be back at zero after the purchase.
    Earn(price);
    Click(panel(0).Find("ButtonBuy"));

    EXPECT_EQ(record().heroBulletLevel, 1);
    EXPECT_EQ(record().steel.Sign(), 0);
    // The test takes whichever look was crafted instead of expecting a certain one. It must be
    // above 0, since index 0 is the look worn from the start.
    const int crafted = view().heroBulletCostumeResult;
    ASSERT_GT(crafted, 0);
    engine::Node& popup = root().Find("HeroBulletCostumeResultPopup");
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(text(popup, {"TextSubject"}).text(), GameData::heroBulletList[crafted].subject);
    EXPECT_EQ(popup.Find("ImageShow").ChildCount(), 1u);
    EXPECT_EQ(text(panel(0), {"TextLevel"}).text(), "Lv.2");
    EXPECT_TRUE(row(0, crafted).Find("Active").activeSelf());
    EXPECT_EQ(text(row(0, crafted), {"Active", "ButtonEquipment", "Text"}).text(), "장착");
    EXPECT_EQ(record().heroEquippedBulletCostume, 0) << "crafting does not equip";

    // The popup covers the screen: the buy button underneath cannot be pressed again.
    Earn(GameData::heroBulletList[1].cost);
    Click(panel(0).Find("ButtonBuy"));
    EXPECT_EQ(record().heroBulletLevel, 1);

    Click(popup.Find("ButtonEquipment"));
    EXPECT_FALSE(popup.activeSelf());
    // -1 means that no crafted look is waiting to be equipped.
    EXPECT_EQ(view().heroBulletCostumeResult, -1);
    EXPECT_EQ(record().heroEquippedBulletCostume, crafted);
    engine::Text& worn = text(row(0, crafted), {"Active", "ButtonEquipment", "Text"});
    // Equipping has to relabel two rows, the new look and the one it replaces; otherwise both
    // would read as worn.
    engine::Text& old = text(row(0, 0), {"Active", "ButtonEquipment", "Text"});
    EXPECT_EQ(worn.text(), "장착중");
    EXPECT_EQ(worn.color(), tarvolin::ColorTemplete::blue);
    EXPECT_EQ(old.text(), "장착");
    EXPECT_EQ(old.color(), tarvolin::ColorTemplete::black);
    game.Frames(1);
    EXPECT_EQ(popup.Find("ImageShow").ChildCount(), 0u) << "the preview goes with the popup";

    // And it was stored: a restart shows the same.
    game.Quit();
    game.Boot();
    game.Frames(2);
    EXPECT_EQ(record().heroBulletLevel, 1);
    EXPECT_EQ(record().heroEquippedBulletCostume, crafted);
    EXPECT_TRUE(row(0, crafted).Find("Active").activeSelf());
}

TEST_F(UpgradeViewTest, EveryPopupClosesByButtonAndByBackKeyLeavingNoListener) {
    Start();
    view().Open();
    auto& escape = tarvolin::EscapeChecker::instance();
    for (const ResultPopup& c : ResultPopups()) {
        engine::Node& popup = root().Find(c.popup);
        auto& close = popup.Find("ButtonClose").RequireComponent<tarvolin::UIButton>();
        for (bool byKey : {false, true}) {
            Earn(BigInteger("1000000000000000000000000"));
            const size_t depth = escape.escapeAction.size();
            c.buy();
            ASSERT_TRUE(popup.activeSelf()) << c.popup;
            EXPECT_EQ(close.onClick().action().size(), 1u) << c.popup;
            EXPECT_EQ(escape.escapeAction.size(), depth + 1) << c.popup;
            if (byKey) {
                game.PressKey(engine::Key::Escape);
                game.Frames(1);
            } else {
                Click(popup.Find("ButtonClose"));
            }
            EXPECT_FALSE(popup.activeSelf()) << c.popup;
            EXPECT_TRUE(root().activeSelf()) << "back closes the popup only: " << c.popup;
            EXPECT_EQ(close.onClick().action().size(), 0u) << c.popup;
            EXPECT_EQ(escape.escapeAction.size(), depth) << c.popup;
            if (engine::Node* equip = popup.TryFind("ButtonEquipment")) {
                EXPECT_EQ(equip->RequireComponent<tarvolin::UIButton>().onClick().action().size(),
                          0u)
                    << c.popup;
            }
        }
    }
}

TEST_F(UpgradeViewTest, APopupOpenedAndClosedTwiceInOneFrameKeepsNoOldPreview) {
    Start();
    view().Open();
    Earn(BigInteger("1000000000000000000000000"));
    engine::Node& shown = root().Find({"HeroBulletCostumeResultPopup", "ImageShow"});
    // No frame runs between the two rounds, so the cleaning up has to be done by the close itself
    // and not by something that happens at the next frame.
    for (int i = 0; i < 2; ++i) {
        view().OnHeroUpgrade();
        view().OnBulltCostumeResultPopupClose();
    }
    EXPECT_EQ(shown.ChildCount(), 0u);
    view().OnHeroUpgrade();
    // A preview kept from the earlier rounds would bring this count above one.
    EXPECT_EQ(shown.ChildCount(), 1u) << "the popup shows the new look alone";
}

TEST_F(UpgradeViewTest, SupportWeaponRowsBuyUpgradeAndGreetNewAndEvolvedLooks) {
    Start();
    view().Open();
    view().OnTap(3);
    engine::Node& weaponRow = row(3, 0);
    engine::Text& offer = text(weaponRow, {"Inactive", "ButtonBuy", "Text"});
    EXPECT_TRUE(weaponRow.Find("Inactive").activeSelf());
    EXPECT_EQ(offer.text(), "비용부족");
    // The cost function takes the weapon and its present level, so 0, 0 is the price of buying the
    // first weapon.
    Earn(GameData::GetWeaponCost(0, 0));
    EXPECT_EQ(offer.text(), "구매가능");
    EXPECT_TRUE(badge(3));

    Click(weaponRow.Find({"Inactive", "ButtonBuy"}));
    EXPECT_EQ(record().weaponLevels[0], 1);
    EXPECT_TRUE(weaponRow.Find("Active").activeSelf());
    EXPECT_EQ(text(weaponRow, {"Active", "TextLevel"}).text(), "현재 : Lv.1");
    engine::Node& popup = root().Find("WeaponResultPopup");
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_TRUE(popup.Find("New").activeSelf());
    EXPECT_FALSE(popup.Find("Evolution").activeSelf());
    EXPECT_EQ(text(popup, {"TextSubject"}).text(), GameData::weaponList[0].subject + "Lv1");
    // Looked up again on each call because a purchase reloads the play field and the node may be
    // another one.
    auto onField = [&] {
        return game.canvas().Find({"PlayView", "WeaponRoot"}).TryFind("Weapon_0") != nullptr;
    };
    EXPECT_TRUE(onField());
    // Has to be closed before the loop, where the popup's active state is read as the outcome of
    // each purchase.
    view().OnWeaponResultPopupClose();

    // Levels 2, 3 and 4 are bought without a popup and level 5 opens it with the evolution
    // heading. The price is taken from the level before, so reaching 2 costs the entry for level
    // 1.
    for (int level = 2; level <= 5; ++level) {
        Earn(GameData::GetWeaponCost(0, level - 1));
        view().OnWeaponBuy(0);
        EXPECT_EQ(record().weaponLevels[0], level);
        EXPECT_EQ(popup.activeSelf(), level == 5) << level;
    }
    EXPECT_FALSE(popup.Find("New").activeSelf());
    EXPECT_TRUE(popup.Find("Evolution").activeSelf());
    view().OnWeaponResultPopupClose();
    game.Frames(1);
    EXPECT_TRUE(onField());
}

TEST_F(UpgradeViewTest, ALineAtItsMaximumShowsItForGoodAndNeverRaisesItsBadge) {
    Start([](auto& data) {
        // Levels index the bullet table, so the highest one is the table's size less one.
        data.heroBulletLevel = static_cast<int32_t>(GameData::heroBulletList.size()) - 1;
        data.weaponLevels[1] = GameData::weaponList[1].maxLevel;
    });
    engine::Text& label = text(panel(0), {"ButtonBuy", "Text"});
    EXPECT_EQ(text(panel(0), {"TextCost"}).text(), "최대 강화 달성");
    EXPECT_EQ(label.text(), "강화불가");
    EXPECT_EQ(label.color(), tarvolin::ColorTemplete::blue);
    EXPECT_FALSE(panel(0).Find({"ButtonBuy", "ImageSteel"}).activeSelf());
    // More steel makes the panel refresh, which is when a check for price alone would wrongly
    // offer an upgrade or raise the badge.
    Earn(BigInteger("1000000000000000000000000000000"));
    EXPECT_EQ(label.text(), "강화불가");
    EXPECT_FALSE(badge(0));

    engine::Node& maxed = row(3, 1);
    EXPECT_EQ(text(maxed, {"Active", "TextCost"}).text(), "최대 강화 달성");
    EXPECT_EQ(text(maxed, {"Active", "ButtonBuy", "Text"}).text(), "강화불가");
    view().Open();
    view().OnTap(3);
    // Kept for comparison, so that a press at the maximum is shown to charge nothing as well as to
    // raise nothing.
    const BigInteger before = record().steel;
    Click(maxed.Find({"Active", "ButtonBuy"}));
    EXPECT_EQ(record().weaponLevels[1], GameData::weaponList[1].maxLevel);
    EXPECT_EQ(record().steel, before);
    EXPECT_FALSE(root().Find("WeaponResultPopup").activeSelf());
}

TEST_F(UpgradeViewTest, SteelSheetAndLastWeaponPurchasesUnlockButDoNotEquip) {
    Start();
    Earn(BigInteger("1000000000000000000000000000000"));
    view().Open();
    view().OnSteelSheetUpgrade();
    EXPECT_EQ(record().steelSheetLevel, 1);
    // The purchase unlocks the look and leaves the old one worn; wearing it takes the separate
    // equip call below.
    EXPECT_EQ(record().steelSheetEquippedCostume, 0);
    EXPECT_TRUE(row(4, 1).Find("Active").activeSelf());
    EXPECT_EQ(text(panel(4), {"TextLevel"}).text(), "현재 Lv.1");
    view().OnSteelSheetResultEquipment();
    EXPECT_EQ(record().steelSheetEquippedCostume, 1);
    EXPECT_FALSE(root().Find("SteelSheetResultPopup").activeSelf());

    view().OnLastWeaponUpgrade();
    // Copied before the popup closes, since the row and the play field are checked against it
    // afterwards.
    const int crafted = view().lastWeaponResult;
    ASSERT_GT(crafted, 0);
    EXPECT_EQ(record().lastWeaponEquippedCostume, 0);
    EXPECT_TRUE(row(5, crafted).Find("Active").activeSelf());
    // The row's equip button does what the popup's does.
    view().OnLastWeaponResultPopupClose();
    // Invoking the click directly skips the hit test, so it does not matter that this tab is not
    // shown or that the row may be scrolled out of view.
    row(5, crafted)
        .Find({"Active", "ButtonEquipment"})
        .RequireComponent<tarvolin::UIButton>()
        .onClick()
        .Invoke();
    EXPECT_EQ(record().lastWeaponEquippedCostume, crafted);
    EXPECT_EQ(tarvolin::PlayController::instance().lastWeapon->idx, crafted);
}

TEST_F(UpgradeViewTest, ListsKeepOnlyTheVisibleWindowOfRowsActive) {
    Start();
    view().Open();
    auto& list = root()
                     .Find({"ScrollView0", "Viewport", "ContentActivator"})
                     .RequireComponent<tarvolin::ContentActivator>();
    ASSERT_EQ(list.createCount, static_cast<int>(GameData::heroBulletList.size()));
    // The list must be longer than the window, or having every row active would look correct.
    ASSERT_GT(list.maxCount, list.showCount + 1) << "the bullet list is longer than its view";
    engine::Node& content = list.node();
    // Gathers the indices of the active rows in child order, so one comparison with window()
    // catches missing, extra and misplaced rows.
    auto activeChildren = [&] {
        std::vector<int> shown;
        for (size_t k = 0; k < content.ChildCount(); ++k)
            if (content.Child(k)->activeSelf()) shown.push_back(static_cast<int>(k));
        return shown;
    };
    // The window holds showCount + 1 rows: with a showCount of 5 and first at 2 it is rows 2 to 7.
    // The extra one covers a row partly scrolled in.
    auto window = [&](int first) {
        std::vector<int> w;
        for (int k = first; k <= first + list.showCount; ++k) w.push_back(k);
        return w;
    };
    EXPECT_EQ(activeChildren(), window(0));
    EXPECT_EQ(content.Child(3)->name(), "idx : 3");
    // Row k lies at k widths, so moving the content three widths to the left brings row 3 to the
    // front.
    EXPECT_FLOAT_EQ(content.Child(3)->localPosition().x, list.width * 3);

    // A fling of three rows in one frame: the window follows one row a frame.
    content.SetLocalPosition({-list.width * 3, 0, 0});
    for (int step = 1; step <= 3; ++step) {
        game.Frames(1);
        content.SetLocalPosition({-list.width * 3, 0, 0});  // hold it against the scroll view
        EXPECT_EQ(activeChildren(), window(step)) << step;
    }
    content.SetLocalPosition({0, 0, 0});
    // Going back takes three frames, one for each row, and the fourth is to spare.
    game.Frames(4);
    content.SetLocalPosition({0, 0, 0});
    EXPECT_EQ(activeChildren(), window(0));
}

}  // namespace

namespace {
// The screen rectangle that the pictures under `node` cover (only shown ones with a picture).
engine::Rect DrawnBounds(const engine::Node& node) {
    engine::Rect bounds{0, 0, -1, -1};
    auto add = [&](const engine::Rect& r) {
        if (bounds.w < 0) {
            bounds = r;
            return;
        }
        const float left = std::min(bounds.x, r.x), bottom = std::min(bounds.y, r.y);
        const float right = std::max(bounds.x + bounds.w, r.x + r.w);
        const float top = std::max(bounds.y + bounds.h, r.y + r.h);
        bounds = {left, bottom, right - left, top - bottom};
    };
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
        if (!n.activeInHierarchy()) return;
        if (const auto* image = n.GetComponent<engine::Image>(); image && !image->sprite().empty())
            add(n.WorldRect());
        for (const auto& child : n.children()) walk(*child);
    };
    walk(node);
    return bounds;
}
}  // namespace

// Each result popup shows its new look inside the showcase its card draws for it, never over
// the card's edges or its title.
TEST_F(UpgradeViewTest, EveryResultPopupShowsItsLookInsideItsShowcase) {
    Start([](tarvolin::DataManager::UserData& user) { user.steelSheetLevel = 10; });
    view().Open();
    for (const ResultPopup& c : ResultPopups()) {
        SCOPED_TRACE(c.popup);
        Earn(BigInteger("1000000000000000000000000"));
        c.buy();
        game.Frames(2);
        engine::Node& popup = root().Find(c.popup);
        ASSERT_TRUE(popup.activeSelf());
        const engine::Rect drawn = DrawnBounds(popup.Find("ImageShow"));
        const engine::Rect show = popup.Find("ImageShow").WorldRect();
        ASSERT_GT(drawn.w, 0) << "no picture shown";
        constexpr float kRounding = 1;
        EXPECT_GE(drawn.x, show.x - kRounding);
        EXPECT_GE(drawn.y, show.y - kRounding);
        EXPECT_LE(drawn.x + drawn.w, show.x + show.w + kRounding);
        EXPECT_LE(drawn.y + drawn.h, show.y + show.h + kRounding);
        Click(popup.Find("ButtonClose"));
    }
}

// A record written elsewhere can own every look of a line below its last level: that line can
// never be bought, so it says so and raises no badge, however much steel there is.
TEST_F(UpgradeViewTest, ALookLineWithNoLookLeftToDrawShowsItCannotBeBoughtAndRaisesNoBadge) {
    Start([](tarvolin::DataManager::UserData& user) {
        user.heroBulletInventory.clear();
        for (const auto& row : GameData::heroBulletList)
            user.heroBulletInventory.push_back(row.level);
    });
    ASSERT_FALSE(record().IsHeroMaxBullet());
    view().Open();
    Earn(BigInteger("1000000000000000000000000"));
    engine::Text& label = text(panel(0), {"ButtonBuy", "Text"});
    EXPECT_EQ(label.text(), "강화불가");
    EXPECT_EQ(label.color(), tarvolin::ColorTemplete::blue);
    EXPECT_EQ(text(panel(0), {"TextCost"}).text(),
              "비용 : " + GameData::heroBulletList[0].cost.ToComma())
        << "the line is not at its last level";
    view().Close();
    Earn(BigInteger(1));
    EXPECT_FALSE(badge(0));
    EXPECT_TRUE(badge(1)) << "the other lines still raise theirs";

    view().Open();
    const BigInteger steel = record().steel;
    Click(panel(0).Find("ButtonBuy"));
    EXPECT_EQ(record().steel, steel);
    EXPECT_EQ(label.text(), "강화불가");
}

// The tabs' marks show, while the screen is open, which pages hold something the steel pays for
// now, and follow the steel both ways; a line bought to its end never marks its tab.
TEST_F(UpgradeViewTest, EachTabsMarkFollowsWhetherItsPageHoldsSomethingAffordable) {
    Start([](tarvolin::DataManager::UserData& user) {
        user.steelSheetLevel = static_cast<int32_t>(GameData::steelSheetList.size()) - 1;
    });
    auto marked = [&](int tab) {
        return root().Find({"ButtonTap" + std::to_string(tab), "ImageMark"}).activeSelf();
    };
    const BigInteger prices[6] = {GameData::heroBulletList[0].cost,
                                  GameData::heroCostumeList[0].cost,
                                  GameData::heroWeaponList[0].cost,
                                  GameData::GetWeaponCost(0, 0),
                                  BigInteger(0),
                                  GameData::lastWeaponList[0].cost};
    view().Open();
    for (int tab = 0; tab < 6; ++tab) EXPECT_FALSE(marked(tab)) << "no steel: tab " << tab;
    for (int tab : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(tab);
        record().UseSteel(record().steel, false);
        Earn(prices[tab]);
        EXPECT_TRUE(marked(tab));
        for (int other : {0, 1, 2, 3, 5}) {
            if (prices[other] > prices[tab]) {
                EXPECT_FALSE(marked(other)) << "tab " << other;
            }
        }
        EXPECT_FALSE(marked(4)) << "the steel sheets are all bought";
        record().UseSteel(BigInteger(1), false);
        EXPECT_FALSE(marked(tab)) << "one steel short";
    }
}
