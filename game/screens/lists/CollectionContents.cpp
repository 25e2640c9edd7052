#include "game/screens/lists/CollectionContents.h"

#include "engine/Animator.h"
#include "engine/Node.h"
#include "engine/components/Text.h"
#include "game/core/ColorTemplete.h"
#include "game/data/GameData.h"
#include "game/screens/UpgradeView.h"
#include "game/screens/ViewManager.h"
#include "game/screens/lists/LookPreview.h"
#include "game/state/UserData.h"
#include "game/widgets/Callback.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {

namespace {

engine::Text& TextOf(engine::Node& node) { return node.RequireComponent<engine::Text>(); }

std::string Position(int32_t idx, size_t count) {
    return std::to_string(idx + 1) + "/" + std::to_string(count);
}

}  // namespace

CollectionContents::CollectionContents(const CollectionContents& other) : ContentsRoot(other) {}

DataManager::UserData& CollectionContents::userData() { return DataManager::instance().userData(); }

void CollectionContents::Bind() {
    if (active_) return;
    active_ = &node().Find("Active");
    inactive_ = &node().Find("Inactive");
    equipLabel_ = &TextOf(active_->Find({"ButtonEquipment", "Text"}));
    subject_ = &TextOf(active_->Find("TextSubject"));
    activeIndex_ = &TextOf(active_->Find("TextIndex"));
    inactiveIndex_ = &TextOf(inactive_->Find("TextIndex"));
    if (ClearsInfo()) info_ = &TextOf(active_->Find("TextInfo"));
    imageShow_ = &active_->Find("ImageShow");
}

void CollectionContents::SetIndex(int32_t num) {
    idx = num;
    Bind();
    active_->Find("ButtonEquipment")
        .RequireComponent<UIButton>()
        .onClick()
        .AddListener(Callback::Of<&CollectionContents::OnEquipment>(this));
    RefreshContents();
}

void CollectionContents::OnEquipment() { Equip(*ViewManager::instance().upgradeView); }

void CollectionContents::RefreshContents() {
    Bind();
    if (!Owned()) {
        active_->SetActive(false);
        inactive_->SetActive(true);
        inactiveIndex_->SetText(Position(idx, RowCount()));
        return;
    }
    inactive_->SetActive(false);
    active_->SetActive(true);
    const bool equipped = idx == Equipped();
    equipLabel_->SetText(equipped ? "장착중" : "장착");
    equipLabel_->SetColor(equipped ? ColorTemplete::blue : ColorTemplete::black);
    subject_->SetText(Subject());
    if (info_) info_->SetText("");
    activeIndex_->SetText(Position(idx, RowCount()));
    ShowPreview(*imageShow_);
}

void CollectionContents::ShowPreview(engine::Node& area) {
    LookPreview::ClearFirst(area);
    engine::Node& copy = AttachPreview(area);
    const std::string state = AnimationState();
    if (!state.empty()) ani = LookPreview::Play(copy, state);
}

void CollectionContents::OnEnable() {
    // A row scrolled back into view (or its page shown again) starts its look's loop afresh.
    if (ani) ani->Play(AnimationState());
}

// Bullet costumes.
bool HeroBulletCostumeContents::Owned() const {
    return userData().FindScoredHeroBullet(idx);
}
int32_t HeroBulletCostumeContents::Equipped() const {
    return userData().heroEquippedBulletCostume;
}
size_t HeroBulletCostumeContents::RowCount() const { return GameData::heroBulletList.size(); }
const std::string& HeroBulletCostumeContents::Subject() const {
    return GameData::heroBulletList.at(static_cast<size_t>(idx)).subject;
}
void HeroBulletCostumeContents::Equip(UpgradeView& view) const {
    view.OnHeroBulletCotumeEquipment(idx);
}
engine::Node& HeroBulletCostumeContents::AttachPreview(engine::Node& area) const {
    return LookPreview::HeroBullet(area, idx);
}

// Hero costumes.
bool HeroCostumeContents::Owned() const { return userData().FindStoredCostume(idx); }
int32_t HeroCostumeContents::Equipped() const { return userData().heroEquippedCostume; }
size_t HeroCostumeContents::RowCount() const { return GameData::heroCostumeList.size(); }
const std::string& HeroCostumeContents::Subject() const {
    return GameData::heroCostumeList.at(static_cast<size_t>(idx)).subject;
}
void HeroCostumeContents::Equip(UpgradeView& view) const { view.OnHeroCotumeEquipment(idx); }
engine::Node& HeroCostumeContents::AttachPreview(engine::Node& area) const {
    return LookPreview::HeroCostume(area, idx, false);
}

// Hero weapon costumes.
bool HeroWeaponCostumeContents::Owned() const { return userData().FindStoredHeroWeapon(idx); }
int32_t HeroWeaponCostumeContents::Equipped() const {
    return userData().heroEquippedWeaponCostume;
}
size_t HeroWeaponCostumeContents::RowCount() const { return GameData::heroWeaponList.size(); }
const std::string& HeroWeaponCostumeContents::Subject() const {
    return GameData::heroWeaponList.at(static_cast<size_t>(idx)).subject;
}
void HeroWeaponCostumeContents::Equip(UpgradeView& view) const {
    view.OnHeroWeaponEquipment(idx);
}
engine::Node& HeroWeaponCostumeContents::AttachPreview(engine::Node& area) const {
    return LookPreview::HeroWeapon(area, idx);
}

// Steel sheets: every sheet up to the current level can be equipped.
bool SteelSheetCostumeContents::Owned() const { return idx <= userData().steelSheetLevel; }
int32_t SteelSheetCostumeContents::Equipped() const {
    return userData().steelSheetEquippedCostume;
}
size_t SteelSheetCostumeContents::RowCount() const { return GameData::steelSheetList.size(); }
const std::string& SteelSheetCostumeContents::Subject() const {
    return GameData::steelSheetList.at(static_cast<size_t>(idx)).subject;
}
void SteelSheetCostumeContents::Equip(UpgradeView& view) const {
    view.OnSteelSheetEquipment(idx);
}
engine::Node& SteelSheetCostumeContents::AttachPreview(engine::Node& area) const {
    return LookPreview::SteelSheet(area, idx, false, 0.65f);
}

// Last weapons.
bool LastWeaponCostumeContents::Owned() const { return userData().FindScoredLastWeapon(idx); }
int32_t LastWeaponCostumeContents::Equipped() const {
    return userData().lastWeaponEquippedCostume;
}
size_t LastWeaponCostumeContents::RowCount() const { return GameData::lastWeaponList.size(); }
const std::string& LastWeaponCostumeContents::Subject() const {
    return GameData::lastWeaponList.at(static_cast<size_t>(idx)).subject;
}
void LastWeaponCostumeContents::Equip(UpgradeView& view) const {
    view.OnLastWeaponEquipment(idx);
}
engine::Node& LastWeaponCostumeContents::AttachPreview(engine::Node& area) const {
    return LookPreview::LastWeapon(area, idx);
}

}  // namespace tarvolin
