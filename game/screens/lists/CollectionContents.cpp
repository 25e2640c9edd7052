#include "game/screens/lists/CollectionContents.h"

#include "engine/animation/Animator.h"
#include "engine/components/Text.h"
#include "engine/scene/Node.h"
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

// Entries count from 0 but are shown from 1: index 0 of 12 reads "1/12".
std::string Position(int32_t idx, size_t count) {
    return std::to_string(idx + 1) + "/" + std::to_string(count);
}

}  // namespace

// The line says which collection the row belongs to, so a copy needs it. The node pointers are
// left out because they lead into the other row; Bind finds the copy's own.
CollectionContents::CollectionContents(const CollectionContents& other)
    : ContentsRoot(other), line_(other.line_) {}

DataManager::UserData& CollectionContents::userData() { return DataManager::instance().userData(); }

void CollectionContents::Bind() {
    // active_ doubles as the mark that the look-ups are done, so later calls cost nothing.
    if (active_) return;
    active_ = &node().Find("Active");
    inactive_ = &node().Find("Inactive");
    equipLabel_ = &TextOf(active_->Find({"ButtonEquipment", "Text"}));
    subject_ = &TextOf(active_->Find("TextSubject"));
    activeIndex_ = &TextOf(active_->Find("TextIndex"));
    inactiveIndex_ = &TextOf(inactive_->Find("TextIndex"));
    // Looked up only for collections that blank this text; elsewhere info_ stays null, which
    // RefreshContents tests.
    if (line_->clearsInfo) info_ = &TextOf(active_->Find("TextInfo"));
    imageShow_ = &active_->Find("ImageShow");
}

void CollectionContents::SetIndex(int32_t num) {
    idx = num;
    // Must precede the button look-up, which starts from active_.
    Bind();
    active_->Find("ButtonEquipment")
        .RequireComponent<UIButton>()
        .onClick()
        .AddListener(Callback::Of<&CollectionContents::OnEquipment>(this));
    RefreshContents();
}

// Calls the upgrade screen through a member pointer, so a hero costume row ends up in
// OnHeroCotumeEquipment with its own index.
void CollectionContents::OnEquipment() {
    (ViewManager::instance().upgradeView.get()->*line_->equip)(idx);
}

void CollectionContents::RefreshContents() {
    Bind();
    const size_t rows = line_->rowCount();
    // An entry not owned shows only its position. Returning here leaves the hidden Active half as
    // it was and builds no preview for it.
    if (!line_->owned(userData(), idx)) {
        active_->SetActive(false);
        inactive_->SetActive(true);
        inactiveIndex_->SetText(Position(idx, rows));
        return;
    }
    inactive_->SetActive(false);
    active_->SetActive(true);
    // The arrow binds tighter than the member-pointer operator, so this first takes the field
    // pointer from the line and then reads that field in the record.
    const bool equipped = idx == userData().*line_->equipped;
    equipLabel_->SetText(equipped ? "장착중" : "장착");
    equipLabel_->SetColor(equipped ? ColorTemplete::blue : ColorTemplete::black);
    subject_->SetText(line_->subject(idx));
    if (info_) info_->SetText("");
    activeIndex_->SetText(Position(idx, rows));
    ShowPreview(*imageShow_);
}

// Entry 3 gives "Idle3" where states are numbered and plain "Idle" where they are shared; a
// collection without animation gives an empty string.
std::string CollectionContents::AnimationState() const {
    if (!line_->animation) return {};
    return line_->numberedAnimation ? line_->animation + std::to_string(idx) : line_->animation;
}

void CollectionContents::ShowPreview(engine::Node& area) {
    ani = nullptr;  // it goes with the old preview
    // One removal is enough, because each refresh clears the old preview before adding a single
    // new one.
    LookPreview::ClearFirst(area);
    engine::Node& copy = line_->preview(area, idx);
    // Kept so that OnEnable can restart it; without an animation it stays null and OnEnable does
    // nothing.
    if (line_->animation) ani = LookPreview::Play(copy, AnimationState());
}

void CollectionContents::OnEnable() {
    // A row scrolled back into view (or its page shown again) starts its look's loop afresh.
    if (ani) ani->Play(AnimationState());
}

namespace {

using UserData = DataManager::UserData;

template <class Row>
const std::string& SubjectOf(const std::vector<Row>& table, int32_t idx) {
    // An index outside the table throws here instead of reading past its end.
    return table.at(static_cast<size_t>(idx)).subject;
}

}  // namespace

// Bullets have no animation state, so their rows never hold an animator, and their info text is
// left alone.
const CollectionLine HeroBulletCostumeKind::kLine{
    [](const UserData& r, int32_t i) { return r.FindScoredHeroBullet(i); },
    &UserData::heroEquippedBulletCostume,
    [] { return GameData::heroBulletList.size(); },
    [](int32_t i) -> const std::string& { return SubjectOf(GameData::heroBulletList, i); },
    &UpgradeView::OnHeroBulletCotumeEquipment,
    [](engine::Node& area, int32_t i) -> engine::Node& { return LookPreview::HeroBullet(area, i); },
    nullptr,
    false,
    false};

// Costumes use one state per entry, so the row of entry 2 plays "Idle2".
const CollectionLine HeroCostumeKind::kLine{
    [](const UserData& r, int32_t i) { return r.FindStoredCostume(i); },
    &UserData::heroEquippedCostume,
    [] { return GameData::heroCostumeList.size(); },
    [](int32_t i) -> const std::string& { return SubjectOf(GameData::heroCostumeList, i); },
    &UpgradeView::OnHeroCotumeEquipment,
    [](engine::Node& area, int32_t i) -> engine::Node& {
        // The result popup passes true here for the same preview.
        return LookPreview::HeroCostume(area, i, false);
    },
    "Idle",
    true,
    true};

const CollectionLine HeroWeaponCostumeKind::kLine{
    [](const UserData& r, int32_t i) { return r.FindStoredHeroWeapon(i); },
    &UserData::heroEquippedWeaponCostume,
    [] { return GameData::heroWeaponList.size(); },
    [](int32_t i) -> const std::string& { return SubjectOf(GameData::heroWeaponList, i); },
    &UpgradeView::OnHeroWeaponEquipment,
    [](engine::Node& area, int32_t i) -> engine::Node& { return LookPreview::HeroWeapon(area, i); },
    nullptr,
    false,
    false};

// Every sheet up to the current level can be worn.
const CollectionLine SteelSheetCostumeKind::kLine{
    [](const UserData& r, int32_t i) { return i <= r.steelSheetLevel; },
    &UserData::steelSheetEquippedCostume,
    [] { return GameData::steelSheetList.size(); },
    [](int32_t i) -> const std::string& { return SubjectOf(GameData::steelSheetList, i); },
    &UpgradeView::OnSteelSheetEquipment,
    [](engine::Node& area, int32_t i) -> engine::Node& {
        return LookPreview::SteelSheet(area, i, false);
    },
    "Idle",
    true,
    true};

// Animated like the costumes, but every entry plays the same "Idle" state, as the result popup
// does too.
const CollectionLine LastWeaponCostumeKind::kLine{
    [](const UserData& r, int32_t i) { return r.FindScoredLastWeapon(i); },
    &UserData::lastWeaponEquippedCostume,
    [] { return GameData::lastWeaponList.size(); },
    [](int32_t i) -> const std::string& { return SubjectOf(GameData::lastWeaponList, i); },
    &UpgradeView::OnLastWeaponEquipment,
    [](engine::Node& area, int32_t i) -> engine::Node& { return LookPreview::LastWeapon(area, i); },
    "Idle",
    false,
    false};

}  // namespace tarvolin
