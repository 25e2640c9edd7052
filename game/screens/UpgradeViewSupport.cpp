// The upgrade screen's last three tabs: support weapons bought and upgraded from their rows,
// steel sheet levels, last weapons, their result popups and equipping.
#include <string>

#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "game/data/GameData.h"
#include "game/play/PlayController.h"
#include "game/screens/UpgradeView.h"
#include "game/screens/lists/ContentActivator.h"
#include "game/screens/lists/LookPreview.h"
#include "game/state/UserData.h"

namespace tarvolin {

// Support weapons: the look changes at level 1 and at every fifth level, and so the popup shows.
void UpgradeView::OnWeaponBuy(int32_t idx) {
    // The support-weapon popup has no result field, but it shares this guard, so a row tapped
    // behind any open popup buys nothing.
    if (PopupShown()) return;
    if (!userData().BuyWeapon(idx)) return;
    weaponContentActivator->RefreshContents(idx);
    // Read after the purchase, so this is the level just reached, not the one paid from.
    const int32_t v = userData().weaponLevels.at(static_cast<size_t>(idx));
    // Levels 1, 5, 10 and 15 open the popup; levels 2 to 4 only redraw the row. The play field is
    // refreshed in both cases, as opening the popup does not wait for it to close.
    if (v == 1 || v % 5 == 0) OnWeaponResultPopupOpen(idx);
    playController().RefreshWeapon(idx);
    playController().RefreshWeaponPower(idx);
}

// Takes the level from the record again, so it must be called after the purchase has been stored.
// The level picks the heading, the preview and the number in the title.
void UpgradeView::OnWeaponResultPopupOpen(int32_t idx) {
    const int32_t v = userData().weaponLevels.at(static_cast<size_t>(idx));
    // The null equip matches the one in OnWeaponResultPopupClose: no equip listener is added here,
    // so none has to be removed there.
    engine::Node& area = OpenPopup(
        kWeaponPopup, Callback::Of<&UpgradeView::OnWeaponResultPopupClose>(this), nullptr);
    engine::Node& popup = *popups_[kWeaponPopup].root;
    // Both headings are set each time because the popup is reused and keeps its last state. A
    // first purchase after another weapon's level 5 would otherwise still show "Evolution". Level
    // 1 is tested first and never meets the second test, as 1 % 5 is 1.
    if (v == 1) {
        popup.Find("New").SetActive(true);
        popup.Find("Evolution").SetActive(false);
    } else if (v % 5 == 0) {
        popup.Find("New").SetActive(false);
        popup.Find("Evolution").SetActive(true);
    }
    engine::Node& copy = LookPreview::Weapon(area, idx, v, false);
    // Puts the picture on its parent's origin, whatever offset the preview came with.
    copy.Find("ImageWeapon").SetLocalPosition({0, 0, 0});
    // The parts are joined without a space, so level 5 gives the subject followed directly by
    // "Lv5".
    popups_[kWeaponPopup].subject->SetText(
        GameData::weaponList.at(static_cast<size_t>(idx)).subject + "Lv" + std::to_string(v));
}

void UpgradeView::OnWeaponResultPopupClose() {
    ClosePopup(kWeaponPopup, Callback::Of<&UpgradeView::OnWeaponResultPopupClose>(this), nullptr);
}

// Steel sheet: a new level unlocks its sheet and sets the drop chance; it is not worn until
// the player equips it.
void UpgradeView::OnSteelSheetUpgrade() {
    if (PopupShown()) return;
    if (!userData().BuySteelSheet()) return;
    RefreshSteelSheetUpgradeInfo();
    // No result field is needed: the level in the record is also the index of the newest sheet.
    // Going from level 2 to 3 presents entry 3 and plays "Idle3".
    OnSteelSheetResultPopupOpen();
    // Only the row of the new level changes state, because a sheet row counts as owned when its
    // index is at most the level. The rows below it were owned already.
    steelSheetContentActivator->RefreshContents(userData().steelSheetLevel);
    playController().RefreshSteelSheetProbaility();
}

void UpgradeView::OnSteelSheetResultPopupOpen() {
    const Callback close = Callback::Of<&UpgradeView::OnSteelSheetResultPopupClose>(this);
    const Callback equip = Callback::Of<&UpgradeView::OnSteelSheetResultEquipment>(this);
    const int32_t level = userData().steelSheetLevel;
    engine::Node& copy =
        LookPreview::SteelSheet(OpenPopup(kSheetPopup, close, &equip), level, true);
    LookPreview::Play(copy, "Idle" + std::to_string(level));
    popups_[kSheetPopup].subject->SetText(
        GameData::steelSheetList.at(static_cast<size_t>(level)).subject);
}

void UpgradeView::OnSteelSheetResultPopupClose() {
    const Callback equip = Callback::Of<&UpgradeView::OnSteelSheetResultEquipment>(this);
    ClosePopup(kSheetPopup, Callback::Of<&UpgradeView::OnSteelSheetResultPopupClose>(this), &equip);
}

// Closing leaves the level alone, so the order matters less here than on the popups that clear a
// result field.
void UpgradeView::OnSteelSheetResultEquipment() {
    OnSteelSheetEquipment(userData().steelSheetLevel);
    OnSteelSheetResultPopupClose();
}

void UpgradeView::OnSteelSheetEquipment(int32_t idx) {
    const int32_t e = userData().steelSheetEquippedCostume;
    // The sheet may be worn already, and then the popup's equip button does nothing but close it.
    if (idx == e) return;
    userData().EquipmentSteelSheetCostume(idx);
    steelSheetContentActivator->RefreshContents(e);
    steelSheetContentActivator->RefreshContents(idx);
    playController().RefreshSteelSheet(idx);
}

// Last weapon: each purchase crafts one not yet owned; it is not worn until equipped.
void UpgradeView::OnLastWeaponUpgrade() {
    if (PopupShown()) return;
    lastWeaponResult = userData().BuyLastWeapon();
    // Every negative value counts as no purchase, not only -1.
    if (lastWeaponResult < 0) return;
    RefreshLastWeaponUpgradeInfo();
    OnLastWeaponResultPopupOpen();
    // Only the row is redrawn; the play field hears of a last weapon when it is equipped, in
    // OnLastWeaponEquipment.
    lastWeaponContentActivator->RefreshContents(lastWeaponResult);
}

void UpgradeView::OnLastWeaponResultPopupOpen() {
    const Callback close = Callback::Of<&UpgradeView::OnLastWeaponResultPopupClose>(this);
    const Callback equip = Callback::Of<&UpgradeView::OnLastWeaponResultEquipment>(this);
    const int32_t r = lastWeaponResult;
    engine::Node& copy = LookPreview::LastWeapon(OpenPopup(kLastWeaponPopup, close, &equip), r);
    // All last weapons share one state name, so no index is added, in line with the row settings
    // of this collection.
    LookPreview::Play(copy, "Idle");
    popups_[kLastWeaponPopup].subject->SetText(
        GameData::lastWeaponList.at(static_cast<size_t>(r)).subject);
}

void UpgradeView::OnLastWeaponResultPopupClose() {
    const Callback equip = Callback::Of<&UpgradeView::OnLastWeaponResultEquipment>(this);
    ClosePopup(kLastWeaponPopup, Callback::Of<&UpgradeView::OnLastWeaponResultPopupClose>(this),
               &equip);
    lastWeaponResult = -1;
}

// The result must be passed on before the close sets it to -1.
void UpgradeView::OnLastWeaponResultEquipment() {
    OnLastWeaponEquipment(lastWeaponResult);
    OnLastWeaponResultPopupClose();
}

void UpgradeView::OnLastWeaponEquipment(int32_t idx) {
    const int32_t e = userData().lastWeaponEquippedCostume;
    if (idx == e) return;
    // Stored before the two redraws, because a row finds out from the record whether it is the one
    // being worn.
    userData().EquipmentLastWeaponCostume(idx);
    lastWeaponContentActivator->RefreshContents(e);
    lastWeaponContentActivator->RefreshContents(idx);
    playController().RefreshLastWeapon(idx);
}

}  // namespace tarvolin
