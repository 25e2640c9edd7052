// The upgrade screen's frame: tabs, the steel line, the five panels with their buy buttons, the
// badges it raises on the game screen, and the hero bullet upgrade.
#include "game/screens/UpgradeView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "game/core/ColorTemplete.h"
#include "game/data/GameData.h"
#include "game/play/PlayController.h"
#include "game/screens/GameView.h"
#include "game/screens/ViewManager.h"
#include "game/screens/lists/ContentActivator.h"
#include "game/state/UserData.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {

namespace {

// Tabs that have an upgrade panel. Tab 3, the weapon list, has none. The order must match the buys
// array in SetListener, which is paired with this one by index.
constexpr int kPanelTabs[] = {0, 1, 2, 4, 5};

engine::Text& TextAt(engine::Node& node, std::initializer_list<std::string_view> path) {
    return node.Find(path).RequireComponent<engine::Text>();
}

// Floats as a person writes them: at most seven significant digits, no trailing zeros.
std::string General(float value) {
    // Seven digits hide the noise of float to double: 0.1f prints as "0.1". The longest result,
    // with sign and exponent, fits well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

// The row of the player's level, or the last row for a level stored past the table.
template <class Table>
const auto& RowAt(const Table& table, int32_t level) {
    // With 10 rows, level 12 gives row 9 and level -1 gives row 0. The table must not be empty,
    // since the upper bound would then be -1, below the lower one.
    const auto last = static_cast<int32_t>(table.size()) - 1;
    return table.at(static_cast<size_t>(std::clamp(level, 0, last)));
}

}  // namespace

// A panel is a table entry: its tab, pointers to the cost and label members it uses, the method
// that refreshes its button, and its texts. RefreshPanel and RefreshButton work from this entry
// alone, so the five panels share one logic.
const UpgradeView::Panel UpgradeView::kHeroBulletPanel{0,
                                                       &UpgradeView::currentHeroUpgradeCost,
                                                       &UpgradeView::heroUpgradeButtonText,
                                                       &UpgradeView::RefreshHeroBulletButton,
                                                       "강화가능",
                                                       "강화불가",
                                                       "최대 강화 달성"};
const UpgradeView::Panel UpgradeView::kHeroCostumePanel{1,
                                                        &UpgradeView::currentCostumeCost,
                                                        &UpgradeView::heroCostumeBuyButtonText,
                                                        &UpgradeView::RefreshHeroCostumeButton,
                                                        "강화가능",
                                                        "강화불가",
                                                        "최대 강화 달성"};
const UpgradeView::Panel UpgradeView::kHeroWeaponPanel{2,
                                                       &UpgradeView::currentHeroWeaponCost,
                                                       &UpgradeView::heroWeaponBuyButtonText,
                                                       &UpgradeView::RefreshHeroWeaponButton,
                                                       "강화가능",
                                                       "강화불가",
                                                       "최대 강화 달성"};
const UpgradeView::Panel UpgradeView::kSteelSheetPanel{4,
                                                       &UpgradeView::currentSteelSheetCost,
                                                       &UpgradeView::steelSheetButtonText,
                                                       &UpgradeView::RefreshSteelSheetButton,
                                                       "강화가능",
                                                       "강화불가",
                                                       "최대 강화 달성"};
// Differs from the other panels in its wording as well, since this one makes weapons instead of
// strengthening something.
const UpgradeView::Panel UpgradeView::kLastWeaponPanel{5,
                                                       &UpgradeView::currentLastWeaponCost,
                                                       &UpgradeView::lastWeaponButtonText,
                                                       &UpgradeView::RefreshLastWeaponButton,
                                                       "제작가능",
                                                       "제작불가",
                                                       "모든 최종병기 획득"};

// The order matters: Init finds the widgets that the listeners and RefreshAll write to. RefreshAll
// also reaches the game screen through the view manager, so that screen must exist before this one
// is built.
UpgradeView::UpgradeView(engine::Node& rootObj) : OverlayView(rootObj) {
    Init();
    SetListener();
    RefreshAll();
}

// The steel listener is registered with this object's address, so the subscriptions must end with
// it.
UpgradeView::~UpgradeView() { UnsubscribeAll(); }

engine::Node& UpgradeView::Page(int tab) const {
    return rootTrans().Find("ScrollView" + std::to_string(tab));
}

engine::Node& UpgradeView::PanelRoot(int tab) const { return Page(tab).Find("UpgradeRoot"); }

void UpgradeView::Init() {
    // Both arrays are indexed by tab number, so entry n of each must belong to the list on page n.
    // Adding or moving a tab means changing both.
    ContentActivator* UpgradeView::*lists[kTabCount] = {
        &UpgradeView::heroBulletCostumeContentActivator, &UpgradeView::heroCostumeContentActivator,
        &UpgradeView::heroWeaponCostumeContentActivator, &UpgradeView::weaponContentActivator,
        &UpgradeView::steelSheetContentActivator,        &UpgradeView::lastWeaponContentActivator};
    const size_t rows[kTabCount] = {
        GameData::heroBulletList.size(), GameData::heroCostumeList.size(),
        GameData::heroWeaponList.size(), GameData::weaponList.size(),
        GameData::steelSheetList.size(), GameData::lastWeaponList.size()};
    for (int n = 0; n < kTabCount; ++n) {
        auto& list =
            Page(n).Find({"Viewport", "ContentActivator"}).RequireComponent<ContentActivator>();
        this->*lists[n] = &list;
        // The list gets one entry per table row, and the count is set before Setup runs.
        list.createCount = static_cast<int32_t>(rows[n]);
        list.Setup();
    }
    upgradeSteelCountText = &TextAt(rootTrans(), {"TextSteelCount"});
    // The labels are found once here; RefreshPanel and RefreshButton later reach them through the
    // panel's member pointer, so this must come before any refresh.
    for (const Panel* panel : {&kHeroBulletPanel, &kHeroCostumePanel, &kHeroWeaponPanel,
                               &kSteelSheetPanel, &kLastWeaponPanel})
        this->*panel->label = &TextAt(PanelRoot(panel->tab), {"ButtonBuy", "Text"});

    // Listed in the order of the popup indices, which index popups_ as well.
    const char* popupNames[kPopupCount] = {"HeroBulletCostumeResultPopup", "HeroCostumeResultPopup",
                                           "HeroWeaponCostumeResultPopup", "WeaponResultPopup",
                                           "SteelSheetResultPopup",        "LastWeaponResultPopup"};
    for (int k = 0; k < kPopupCount; ++k) {
        Popup& popup = popups_[k];
        popup.root = &rootTrans().Find(popupNames[k]);
        popup.imageShow = &popup.root->Find("ImageShow");
        popup.subject = &TextAt(*popup.root, {"TextSubject"});
        popup.close = &popup.root->Find("ButtonClose").RequireComponent<UIButton>();
        // The weapon popup is not searched for an equipment button, so its field keeps its default
        // and must not be used.
        if (k != kWeaponPopup)
            popup.equipment = &popup.root->Find("ButtonEquipment").RequireComponent<UIButton>();
    }
}

void UpgradeView::SetListener() {
    DataManager& data = dataManager();
    data.steelCountListener.Subscribe(this, &UpgradeView::RefreshSteelPoint);
    SubscribeButtons();
    // "ButtonClose" is bound to Close by the overlay base.
    for (int n = 0; n < kTabCount; ++n) {
        engine::Node& tab = rootTrans().Find("ButtonTap" + std::to_string(n));
        // The tab number is captured by value and is also part of the callback's name, so each tab
        // gets a callback of its own.
        tab.RequireComponent<UIButton>().onClick().AddListener(
            Callback(this, "OnTap" + std::to_string(n), [this, n] { OnTap(n); }));
    }
    // Paired by index with kPanelTabs, not by tab number: entry 3, the steel sheet, goes to the
    // button on tab 4.
    const Callback buys[] = {Callback::Of<&UpgradeView::OnHeroUpgrade>(this),
                             Callback::Of<&UpgradeView::OnCostume>(this),
                             Callback::Of<&UpgradeView::OnHeroWeapon>(this),
                             Callback::Of<&UpgradeView::OnSteelSheetUpgrade>(this),
                             Callback::Of<&UpgradeView::OnLastWeaponUpgrade>(this)};
    for (int k = 0; k < 5; ++k)
        PanelRoot(kPanelTabs[k])
            .Find("ButtonBuy")
            .RequireComponent<UIButton>()
            .onClick()
            .AddListener(buys[k]);
}

// Makes each buy button follow the steel count and records that by tab. The flag lets RefreshPanel
// end the subscription once at the last level and tells UnsubscribeAll which ones remain.
void UpgradeView::SubscribeButtons() {
    DataManager& data = dataManager();
    for (const Panel* panel : {&kHeroBulletPanel, &kHeroCostumePanel, &kHeroWeaponPanel,
                               &kSteelSheetPanel, &kLastWeaponPanel}) {
        data.steelCountListener.Subscribe(this, panel->button);
        buttonFollowsSteel_[static_cast<size_t>(panel->tab)] = true;
    }
}

void UpgradeView::UnsubscribeAll() {
    // At shutdown the data manager may be gone first; its listener has then gone too, and nothing
    // is left to undo.
    if (!DataManager::exists()) return;
    DataManager& data = DataManager::instance();
    data.steelCountListener.Unsubscribe(this, &UpgradeView::RefreshSteelPoint);
    // Panels that reached their last level were unsubscribed by RefreshPanel, and their flag is
    // false.
    for (const Panel* panel : {&kHeroBulletPanel, &kHeroCostumePanel, &kHeroWeaponPanel,
                               &kSteelSheetPanel, &kLastWeaponPanel})
        if (buttonFollowsSteel_[static_cast<size_t>(panel->tab)])
            data.steelCountListener.Unsubscribe(this, panel->button);
}

void UpgradeView::RefreshAll() {
    // Showing the tab clears its badge, and the panel refreshes below may raise it again, so a
    // purchase that is affordable at start-up is still announced.
    ChangeScrollView(currentTap);
    RefreshSteelPoint(userData().steel);
    RefreshHeroBulletInfo();
    RefreshHeroCostumeInfo();
    RefreshHeroWeaponInfo();
    RefreshSteelSheetUpgradeInfo();
    RefreshLastWeaponUpgradeInfo();
}

void UpgradeView::Open() {
    OverlayView::Open();
    RefreshTabMarks(userData().steel);
}

// Badges are cleared because the player has just seen the screen. The buttons stay subscribed
// while it is closed, so the next steel change raises the badge again for whatever is affordable.
void UpgradeView::Close() {
    OverlayView::Close();
    viewManager().gameView->RefreshUpgradeIconAll(false);
}

void UpgradeView::OnTap(int32_t selectTap) {
    if (selectTap == currentTap) return;
    auto image = [this](int n) -> engine::Image& {
        return rootTrans()
            .Find({"ButtonTap" + std::to_string(n), "Image"})
            .RequireComponent<engine::Image>();
    };
    // The highlight colour comes from the scene, not from code: it is read off the current tab
    // before the loop repaints it. Going from tab 0 to tab 2, image 2 takes the colour of image 0,
    // and image 0 turns white. currentTap must therefore still name the old tab here.
    const engine::Color highlight = image(currentTap).color();
    for (int i = 0; i < kTabCount; ++i)
        image(i).SetColor(i == selectTap ? highlight : engine::Color::White());
    currentTap = selectTap;
    ChangeScrollView(selectTap);
}

// Shows one page and hides the rest. Opening a tab counts as seeing its badge, so the badge goes
// out. The tab images are not recoloured here; OnTap does that first.
void UpgradeView::ChangeScrollView(int32_t selectTap) {
    currentTap = selectTap;
    viewManager().gameView->RefreshUpgradeIcon(selectTap, false);
    for (int i = 0; i < kTabCount; ++i) Page(i).SetActive(i == selectTap);
}

void UpgradeView::RefreshSteelPoint(const BigInteger& point) {
    upgradeSteelCountText->SetText("x" + point.ToComma());
    // Hidden, the marks wait for the next opening.
    if (rootObj().activeInHierarchy()) RefreshTabMarks(point);
}

void UpgradeView::RefreshTabMarks(const BigInteger& steel) {
    const UserData& user = userData();
    auto pays = [&](const auto& table, int32_t level) {
        return level >= 0 && static_cast<size_t>(level) < table.size() &&
               table[static_cast<size_t>(level)].cost <= steel;
    };
    bool weapon = false;
    for (size_t i = 0; i < GameData::weaponList.size() && i < user.weaponLevels.size(); ++i) {
        const int32_t level = user.weaponLevels[i];
        weapon = weapon || (level < GameData::weaponList[i].maxLevel &&
                            GameData::GetWeaponCost(static_cast<int32_t>(i), level) <= steel);
    }
    const bool affordable[kTabCount] = {
        !user.IsHeroMaxBullet() && user.HeroBulletLookLeft() &&
            pays(GameData::heroBulletList, user.heroBulletLevel),
        !user.IsHeroMaxCostume() && user.HeroCostumeLookLeft() &&
            pays(GameData::heroCostumeList, user.heroCostumeLevel),
        !user.IsHeroMaxWeapon() && user.HeroWeaponLookLeft() &&
            pays(GameData::heroWeaponList, user.heroWeaponLevel),
        weapon,
        !user.IsSteelSheetMaxLevel() && pays(GameData::steelSheetList, user.steelSheetLevel),
        !user.IsLastWeaponMaxLevel() && user.LastWeaponLookLeft() &&
            pays(GameData::lastWeaponList, user.lastWeaponLevel),
    };
    for (int n = 0; n < kTabCount; ++n)
        rootTrans().Find({"ButtonTap" + std::to_string(n), "ImageMark"}).SetActive(affordable[n]);
}

// Panels.

void UpgradeView::RefreshPanel(const Panel& panel, bool atMax, bool buyable, const BigInteger& cost,
                               const std::string& levelLine, const std::string* infoLine,
                               const std::string* rateLine, const char* finishedRate) {
    engine::Node& root = PanelRoot(panel.tab);
    this->*panel.cost = cost;
    TextAt(root, {"TextLevel"}).SetText(levelLine);
    if (infoLine) TextAt(root, {"TextInfo"}).SetText(*infoLine);
    (this->*panel.button)(userData().steel);
    engine::Text& costLine = TextAt(root, {"TextCost"});
    if (!atMax) {
        costLine.SetText("비용 : " + cost.ToComma());
        if (rateLine) TextAt(root, {"TextUpgradeProbaility"}).SetText(*rateLine);
        if (buyable) return;
    }
    // Never to be bought again: the label below is never overwritten by a steel change again.
    auto& follows = buttonFollowsSteel_[static_cast<size_t>(panel.tab)];
    if (follows) {
        dataManager().steelCountListener.Unsubscribe(this, panel.button);
        follows = false;
    }
    if (atMax) {
        if (finishedRate) TextAt(root, {"TextUpgradeProbaility"}).SetText(finishedRate);
        costLine.SetText(panel.finishedCost);
    }
    engine::Text& label = *(this->*panel.label);
    label.SetText(panel.finished);
    label.SetColor(ColorTemplete::blue);
    root.Find({"ButtonBuy", "ImageSteel"}).SetActive(false);
    viewManager().gameView->RefreshUpgradeIcon(panel.tab, false);
}

// Runs on each steel change and from RefreshPanel. Steel equal to the cost is enough: 100 steel
// for a cost of 100 turns the label red and raises the badge. Falling short changes only the
// label; a badge already raised stays until its tab is shown, the screen closes or the panel
// reaches its last level.
void UpgradeView::RefreshButton(const Panel& panel, const BigInteger& steel) {
    engine::Text& label = *(this->*panel.label);
    if (this->*panel.cost <= steel) {
        label.SetText(panel.affordable);
        label.SetColor(ColorTemplete::red);
        viewManager().gameView->RefreshUpgradeIcon(panel.tab, true);
    } else {
        label.SetText("비용부족");
        label.SetColor(ColorTemplete::black);
    }
}

void UpgradeView::RefreshHeroBulletInfo() {
    const int32_t level = userData().heroBulletLevel;
    const auto& row = RowAt(GameData::heroBulletList, level);
    const std::string info = "위력 : " + row.power.ToString();
    RefreshPanel(kHeroBulletPanel, userData().IsHeroMaxBullet(), userData().HeroBulletLookLeft(),
                 row.cost, "Lv." + std::to_string(level + 1), &info, nullptr, nullptr);
}

void UpgradeView::RefreshHeroCostumeInfo() {
    const int32_t level = userData().heroCostumeLevel;
    const auto& row = RowAt(GameData::heroCostumeList, level);
    const std::string info = "속도 : " + General(row.interval) + "초";
    RefreshPanel(kHeroCostumePanel, userData().IsHeroMaxCostume(), userData().HeroCostumeLookLeft(),
                 row.cost, "Lv." + std::to_string(level + 1), &info, nullptr, nullptr);
}

void UpgradeView::RefreshHeroWeaponInfo() {
    const int32_t level = userData().heroWeaponLevel;
    const auto& row = RowAt(GameData::heroWeaponList, level);
    const std::string info = "치명타 : " + General(row.critical);
    RefreshPanel(kHeroWeaponPanel, userData().IsHeroMaxWeapon(), userData().HeroWeaponLookLeft(),
                 row.cost, "Lv." + std::to_string(level + 1), &info, nullptr, nullptr);
}

void UpgradeView::RefreshSteelSheetUpgradeInfo() {
    const int32_t level = userData().steelSheetLevel;
    const auto& row = RowAt(GameData::steelSheetList, level);
    const std::string rate = "강화 성공률 : " + std::to_string(row.upgradeProbaility);
    RefreshPanel(kSteelSheetPanel, userData().IsSteelSheetMaxLevel(), true, row.cost,
                 "현재 Lv." + std::to_string(level), nullptr, &rate, ">.<");
}

void UpgradeView::RefreshLastWeaponUpgradeInfo() {
    const int32_t level = userData().lastWeaponLevel;
    const auto& row = RowAt(GameData::lastWeaponList, level);
    const std::string info = "현재 배수 : 영웅 공격력의 " + std::to_string(row.power) + "배";
    const std::string rate = "제작 성공률 : " + std::to_string(row.upgradeProbaility);
    RefreshPanel(kLastWeaponPanel, userData().IsLastWeaponMaxLevel(),
                 userData().LastWeaponLookLeft(), row.cost, "현재 Lv." + std::to_string(level),
                 &info, &rate, ">_<");
}

// The steel listener calls a method that takes only the steel amount, so each panel needs its own
// small method to supply its entry. The same method pointer is used to subscribe and to
// unsubscribe.
void UpgradeView::RefreshHeroBulletButton(const BigInteger& steel) {
    RefreshButton(kHeroBulletPanel, steel);
}
void UpgradeView::RefreshHeroCostumeButton(const BigInteger& steel) {
    RefreshButton(kHeroCostumePanel, steel);
}
void UpgradeView::RefreshHeroWeaponButton(const BigInteger& steel) {
    RefreshButton(kHeroWeaponPanel, steel);
}
void UpgradeView::RefreshSteelSheetButton(const BigInteger& steel) {
    RefreshButton(kSteelSheetPanel, steel);
}
void UpgradeView::RefreshLastWeaponButton(const BigInteger& steel) {
    RefreshButton(kLastWeaponPanel, steel);
}

// Ignored while a result popup is shown, so a second tap cannot buy behind it. The purchase comes
// first, because the panel, the list and the play field are all refreshed from the record it
// changes.
void UpgradeView::OnHeroUpgrade() {
    if (PopupShown()) return;
    heroBulletCostumeResult = userData().BuyHeroBullet();
    // -1 means that nothing was bought, so no popup opens and nothing needs refreshing.
    if (heroBulletCostumeResult == -1) return;
    OnBulletnCostumeResultPopupOpen();
    RefreshHeroBulletInfo();
    // The result of the purchase is handed to the list, which refreshes its contents for it.
    heroBulletCostumeContentActivator->RefreshContents(heroBulletCostumeResult);
    // The play controller is told separately, since the refreshes above touch only this screen and
    // its badges.
    playController().RefreshHeroBulletPower();
}

}  // namespace tarvolin
