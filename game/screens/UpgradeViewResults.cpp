// The upgrade screen's crafting results: the purchases of the costume and weapon tabs, the
// result popups that present what a purchase made, and the equip operations that the popups
// and the list rows call.
#include <string>

#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/data/GameData.h"
#include "game/play/PlayController.h"
#include "game/screens/UpgradeView.h"
#include "game/screens/lists/ContentActivator.h"
#include "game/screens/lists/LookPreview.h"
#include "game/sound/SoundPlayer.h"
#include "game/state/UserData.h"
#include "game/widgets/PopupClose.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {

// A popup whose root is not set counts as hidden, so asking before the popups have been found
// gives false instead of following a null pointer.
bool UpgradeView::PopupShown() const {
    for (const Popup& popup : popups_)
        if (popup.root && popup.root->activeSelf()) return true;
    return false;
}

// Returns the popup's picture area, into which the caller puts its own preview. The popup's parts
// must have been found by now: root, close and imageShow are used without a test. Only the equip
// button may be absent, as on the support-weapon popup, whose callers pass a null equip.
engine::Node& UpgradeView::OpenPopup(PopupKind kind, const Callback& close, const Callback* equip) {
    Popup& popup = popups_[kind];
    SoundPlayer& sound = SoundPlayer::instance();
    sound.PlaySound(sound.conglaturaton, 1.0f);
    ShowPopup(*popup.root, *popup.close, close);
    if (equip && popup.equipment) popup.equipment->onClick().AddListener(*equip);
    return *popup.imageShow;
}

// Undoes OpenPopup. The callbacks are built anew by the caller and must name the same method and
// object as on opening, for that is how RemoveListener picks out the equip listener. A listener
// left behind would run again on the next popup of this kind.
void UpgradeView::ClosePopup(PopupKind kind, const Callback& close, const Callback* equip) {
    Popup& popup = popups_[kind];
    HidePopup(*popup.root, *popup.close, close);
    if (equip && popup.equipment) popup.equipment->onClick().RemoveListener(*equip);
    // At once and every child: a popup opened and closed twice within one frame must not keep
    // a preview that a deferred destruction would still count.
    while (popup.imageShow->ChildCount() > 0) LookPreview::ClearFirst(*popup.imageShow);
}

// Purchases of tabs 1 and 2.

void UpgradeView::OnCostume() {
    // A purchase started now would overwrite heroCostumeResult, which the open popup's equip
    // button still has to read.
    if (PopupShown()) return;
    heroCostumeResult = userData().BuyHeroCostume();
    // With -1 nothing was bought, so neither popup nor row changes, and the field already holds
    // its idle value.
    if (heroCostumeResult == -1) return;
    RefreshHeroCostumeInfo();
    OnCostumeResultPopupOpen();
    // The result field still holds the new index here, because only closing the popup sets it back
    // to -1. The row turns from its inactive to its active half.
    heroCostumeContentActivator->RefreshContents(heroCostumeResult);
    // Refreshed on the purchase itself, not on equipping, so it happens even when the player
    // closes the popup without wearing the costume.
    playController().RefreshHeroAutoInterval();
}

// Runs in the same order as OnCostume, but what a bought weapon has the play field refresh is the
// critical values, again whether or not it gets equipped.
void UpgradeView::OnHeroWeapon() {
    if (PopupShown()) return;
    heroWeaponResult = userData().BuyHeroWeapon();
    if (heroWeaponResult == -1) return;
    RefreshHeroWeaponInfo();
    OnHeroWeaponResultPopupOpen();
    heroWeaponCostumeContentActivator->RefreshContents(heroWeaponResult);
    playController().RefreshHeroCritical();
}

// Result popups of tabs 0 to 2.

void UpgradeView::OnBulletnCostumeResultPopupOpen() {
    const Callback close = Callback::Of<&UpgradeView::OnBulltCostumeResultPopupClose>(this);
    const Callback equip = Callback::Of<&UpgradeView::OnHeroBulletResultEquipment>(this);
    // Must be a valid entry: -1 cast to size_t becomes a huge index, which at() refuses by
    // throwing.
    const int32_t r = heroBulletCostumeResult;
    LookPreview::HeroBullet(OpenPopup(kBulletPopup, close, &equip), r);
    popups_[kBulletPopup].subject->SetText(
        GameData::heroBulletList.at(static_cast<size_t>(r)).subject);
}

void UpgradeView::OnCostumeResultPopupOpen() {
    const Callback close = Callback::Of<&UpgradeView::OnCostumeResultPopupClose>(this);
    const Callback equip = Callback::Of<&UpgradeView::OnCostumeResultPopupEquipment>(this);
    const int32_t r = heroCostumeResult;
    engine::Node& copy = LookPreview::HeroCostume(OpenPopup(kCostumePopup, close, &equip), r, true);
    // Each costume has its own state, so result 3 plays "Idle3", the same name its list row uses.
    LookPreview::Play(copy, "Idle" + std::to_string(r));
    popups_[kCostumePopup].subject->SetText(
        GameData::heroCostumeList.at(static_cast<size_t>(r)).subject);
}

void UpgradeView::OnHeroWeaponResultPopupOpen() {
    const Callback close = Callback::Of<&UpgradeView::OnHeroWeaponResultPopupClose>(this);
    const Callback equip = Callback::Of<&UpgradeView::OnHeroWeaponResultPopupEquipment>(this);
    const int32_t r = heroWeaponResult;
    // Hero weapons have no animation state, so unlike the costume popup nothing is played on the
    // preview.
    LookPreview::HeroWeapon(OpenPopup(kHeroWeaponPopup, close, &equip), r);
    popups_[kHeroWeaponPopup].subject->SetText(
        GameData::heroWeaponList.at(static_cast<size_t>(r)).subject);
}

void UpgradeView::OnBulltCostumeResultPopupClose() {
    const Callback equip = Callback::Of<&UpgradeView::OnHeroBulletResultEquipment>(this);
    ClosePopup(kBulletPopup, Callback::Of<&UpgradeView::OnBulltCostumeResultPopupClose>(this),
               &equip);
    // Back to the value that a failed purchase also leaves, meaning that no result is waiting.
    heroBulletCostumeResult = -1;
}

void UpgradeView::OnCostumeResultPopupClose() {
    const Callback equip = Callback::Of<&UpgradeView::OnCostumeResultPopupEquipment>(this);
    ClosePopup(kCostumePopup, Callback::Of<&UpgradeView::OnCostumeResultPopupClose>(this), &equip);
    heroCostumeResult = -1;
}

void UpgradeView::OnHeroWeaponResultPopupClose() {
    const Callback equip = Callback::Of<&UpgradeView::OnHeroWeaponResultPopupEquipment>(this);
    ClosePopup(kHeroWeaponPopup, Callback::Of<&UpgradeView::OnHeroWeaponResultPopupClose>(this),
               &equip);
    heroWeaponResult = -1;
}

// Equipping has to come first, since closing resets the result. With result 4 this equips 4 and
// then clears the field; the other way round, -1 would be handed on as the entry to wear. The
// costume and hero weapon versions below depend on the same order.
void UpgradeView::OnHeroBulletResultEquipment() {
    OnHeroBulletCotumeEquipment(heroBulletCostumeResult);
    OnBulltCostumeResultPopupClose();
}

void UpgradeView::OnCostumeResultPopupEquipment() {
    OnHeroCotumeEquipment(heroCostumeResult);
    OnCostumeResultPopupClose();
}

void UpgradeView::OnHeroWeaponResultPopupEquipment() {
    OnHeroWeaponEquipment(heroWeaponResult);
    OnHeroWeaponResultPopupClose();
}

// Equipping. Each reads the equipped entry from the record, stores the new one, redraws both
// rows and puts the look on the play field; the entry already worn changes nothing.

void UpgradeView::OnHeroBulletCotumeEquipment(int32_t idx) {
    // Read before the store, which replaces it; afterwards the row that has to lose its mark could
    // no longer be told.
    const int32_t e = userData().heroEquippedBulletCostume;
    if (idx == e) return;
    userData().EquipmentHeroBulletCostume(idx);
    // The rows compare their index with the record when they redraw, so both refreshes must follow
    // the store. Going from entry 2 to entry 5, row 2 returns to "장착" and row 5 shows "장착중".
    heroBulletCostumeContentActivator->RefreshContents(e);
    heroBulletCostumeContentActivator->RefreshContents(idx);
    playController().RefreshHeroBulletCostume(idx);
}

void UpgradeView::OnHeroCotumeEquipment(int32_t idx) {
    const int32_t e = userData().heroEquippedCostume;
    if (idx == e) return;
    userData().EquipmentHeroCostume(idx);
    heroCostumeContentActivator->RefreshContents(e);
    heroCostumeContentActivator->RefreshContents(idx);
    playController().RefreshHeroCostume(idx);
}

void UpgradeView::OnHeroWeaponEquipment(int32_t idx) {
    const int32_t e = userData().heroEquippedWeaponCostume;
    if (idx == e) return;
    userData().EquipmentHeroWeaponCostume(idx);
    heroWeaponCostumeContentActivator->RefreshContents(e);
    heroWeaponCostumeContentActivator->RefreshContents(idx);
    playController().RefreshHeroWeaponCostume(idx);
}

}  // namespace tarvolin
