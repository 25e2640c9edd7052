/*
 * Draws one weapon's row from the weapon table and the player's record, and keeps its buy label in
 * step with the steel count. SetIndex subscribes to steel changes, hooks up both buy buttons and
 * draws; RefreshContents reads level and price, picks the Active or Inactive group and rebuilds
 * the preview. OnRefreshButton compares steel with the stored currentCost, so level and cost must
 * be current before it runs. At the last level the row drops its subscription.
 */
#include "game/screens/lists/WeaponContents.h"

#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "game/core/ColorTemplete.h"
#include "game/data/GameData.h"
#include "game/screens/GameView.h"
#include "game/screens/UpgradeView.h"
#include "game/screens/ViewManager.h"
#include "game/screens/lists/LookPreview.h"
#include "game/state/UserData.h"
#include "game/widgets/Callback.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {

namespace {

constexpr int kWeaponTab = 3;

void SetLabel(engine::Node& group, const char* name, const std::string& value) {
    group.Find(name).RequireComponent<engine::Text>().SetText(value);
}

// idx starts at zero but the player counts from one: idx 2 of 12 weapons reads "3/12".
std::string Position(int32_t idx) {
    return std::to_string(idx + 1) + "/" + std::to_string(GameData::weaponList.size());
}

}  // namespace

// The row's own members keep their defaults, so a copy neither holds the source's nodes nor
// believes it is subscribed.
WeaponContents::WeaponContents(const WeaponContents& other) : Behaviour(other) {}

WeaponContents::~WeaponContents() {
    // The data manager may already be gone at teardown, and a row at its last level has already
    // unsubscribed.
    if (subscribed_ && DataManager::exists())
        DataManager::instance().steelCountListener.Unsubscribe(this,
                                                               &WeaponContents::OnRefreshButton);
}

DataManager::UserData& WeaponContents::userData() { return DataManager::instance().userData(); }

void WeaponContents::Bind() {
    // active_ doubles as the "already bound" mark, so repeated refreshes skip the lookups.
    if (active_) return;
    active_ = &node().Find("Active");
    inactive_ = &node().Find("Inactive");
    activeBuyButtonText = &active_->Find({"ButtonBuy", "Text"}).RequireComponent<engine::Text>();
    inactiveBuyButtonText =
        &inactive_->Find({"ButtonBuy", "Text"}).RequireComponent<engine::Text>();
}

// Meant to run once per row: another call would subscribe and add the click listeners again.
void WeaponContents::SetIndex(int32_t num) {
    idx = num;
    DataManager::instance().steelCountListener.Subscribe(this, &WeaponContents::OnRefreshButton);
    subscribed_ = true;
    Bind();
    for (engine::Node* group : {inactive_, active_})
        group->Find("ButtonBuy")
            .RequireComponent<UIButton>()
            .onClick()
            .AddListener(Callback::Of<&WeaponContents::OnBuy>(this));
    RefreshContents();
}

// Passes the purchase on and leaves the row as it is; a new level shows after the next
// RefreshContents.
void WeaponContents::OnBuy() { ViewManager::instance().upgradeView->OnWeaponBuy(idx); }

void WeaponContents::OnRefreshButton(const BigInteger& steel) {
    engine::Text* label = currentLevel != 0 ? activeBuyButtonText : inactiveBuyButtonText;
    if (!label) return;
    // Steel equal to the price is enough. The tab's icon is only switched on here: a row knows its
    // own price, not whether another weapon can be afforded.
    if (steel >= currentCost) {
        label->SetText(currentLevel != 0 ? "강화가능" : "구매가능");
        label->SetColor(ColorTemplete::red);
        ViewManager::instance().gameView->RefreshUpgradeIcon(kWeaponTab, true);
    } else {
        label->SetText("비용부족");
        label->SetColor(ColorTemplete::black);
    }
}

void WeaponContents::RefreshContents() {
    Bind();
    // at() throws for an index outside the table, including the -1 a row holds before SetIndex.
    const WeaponData& row = GameData::weaponList.at(static_cast<size_t>(idx));
    maxLevel = row.maxLevel;
    currentLevel = userData().weaponLevels.at(static_cast<size_t>(idx));
    // At or past the last level nothing more can be bought: no price, no label to follow.
    const bool atMax = currentLevel >= maxLevel;
    if (!atMax) {
        // The cost is stored first because OnRefreshButton compares against it; the other order
        // would judge the label by the previous level's price.
        currentCost = GameData::GetWeaponCost(idx, currentLevel);
        OnRefreshButton(userData().steel);
    }
    if (currentLevel == 0) {
        active_->SetActive(false);
        inactive_->SetActive(true);
        SetLabel(*inactive_, "TextInfo",
                 "초당 위력 : " + GameData::GetWeaponPower(idx, 0).ToComma());
        SetLabel(*inactive_, "TextCost", "비용 : " + currentCost.ToComma());
        SetLabel(*inactive_, "TextIndex", Position(idx));
        return;
    }
    inactive_->SetActive(false);
    active_->SetActive(true);
    SetLabel(*active_, "TextSubject", row.subject);
    SetLabel(*active_, "TextLevel", "현재 : Lv." + std::to_string(currentLevel));
    SetLabel(*active_, "TextPower",
             "초당 위력 : " + GameData::GetWeaponPower(idx, currentLevel).ToComma());
    SetLabel(*active_, "TextCost",
             atMax ? std::string("최대 강화 달성") : "비용 : " + currentCost.ToComma());
    SetLabel(*active_, "TextIndex", Position(idx));
    if (atMax) {
        activeBuyButtonText->SetText("강화불가");
        activeBuyButtonText->SetColor(ColorTemplete::blue);
        active_->Find({"ButtonBuy", "ImageSteel"}).SetActive(false);
        // Without this, the next steel change would overwrite the "강화불가" label with a comparison
        // against an outdated cost.
        if (subscribed_) {
            DataManager::instance().steelCountListener.Unsubscribe(
                this, &WeaponContents::OnRefreshButton);
            subscribed_ = false;
        }
    }
    engine::Node& area = active_->Find("ImageShow");
    // The look depends on the level, so the old copy is replaced on each redraw of an owned
    // weapon.
    LookPreview::ClearFirst(area);
    FitPreview(LookPreview::Weapon(area, idx, currentLevel, true));
}

// The weapon's picture is scaled down, keeping its shape, until it fits the row's picture area;
// a picture that already fits keeps its size.
void WeaponContents::FitPreview(engine::Node& copy) const {
    engine::Node& picture = copy.Find("ImageWeapon");
    const engine::Vec2 area = active_->Find("ImageShow").rect().size;
    engine::Vec2 size = picture.rect().size;
    // Both steps scale width and height together. A 200 by 150 picture in a 100 by 60 area becomes
    // 100 by 75, then 80 by 60; the second step can only shrink, so the width still fits.
    if (size.x > area.x && size.x > 0) size = size * (area.x / size.x);
    if (size.y > area.y && size.y > 0) size = size * (area.y / size.y);
    picture.rect().size = size;
    picture.SetLocalPosition({0, 0, 0});
}

}  // namespace tarvolin
