#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "game/screens/lists/ContentsRoot.h"
#include "game/state/DataManager.h"

namespace engine {
class Animator;
class Node;
class Text;
}  // namespace engine

namespace tarvolin {

class UpgradeView;

// What one collection of the upgrade screen shows in its rows: how the record says an entry is
// owned and worn, its table, the look it previews and the equip operation its button calls.
struct CollectionLine {
    bool (*owned)(const DataManager::UserData& record, int32_t idx);
    int32_t DataManager::UserData::*equipped;
    size_t (*rowCount)();
    const std::string& (*subject)(int32_t idx);
    void (UpgradeView::*equip)(int32_t idx);
    // Copies the entry's look under `area` and places it; returns the copy.
    engine::Node& (*preview)(engine::Node& area, int32_t idx);
    const char* animation;   // the state the preview plays ("Idle"), or none
    bool numberedAnimation;  // the state carries the entry's index ("Idle3")
    bool clearsInfo;         // the row has a "TextInfo" that is emptied
};

// A row of one of the upgrade screen's collections: an owned entry shows its picture, name,
// position and equip button; an unowned one only its position.
class CollectionContents : public ContentsRoot {
public:
    explicit CollectionContents(const CollectionLine& line) : line_(&line) {}
    CollectionContents(const CollectionContents& other);  // authored settings only

    engine::Animator* ani = nullptr;  // the preview's animator, for kinds that play one

    void SetIndex(int32_t num) override;
    void RefreshContents() override;
    void OnEquipment();
    void OnEnable() override;

    static DataManager::UserData& userData();

private:
    void Bind();
    void ShowPreview(engine::Node& area);
    std::string AnimationState() const;

    const CollectionLine* line_;
    engine::Node* active_ = nullptr;
    engine::Node* inactive_ = nullptr;
    engine::Text* equipLabel_ = nullptr;
    engine::Text* subject_ = nullptr;
    engine::Text* activeIndex_ = nullptr;
    engine::Text* inactiveIndex_ = nullptr;
    engine::Text* info_ = nullptr;
    engine::Node* imageShow_ = nullptr;
};

// A row kind: a collection and the name scene files use for its rows.
template <class Kind>
class CollectionRow : public engine::Behaviour<CollectionRow<Kind>, CollectionContents> {
public:
    static constexpr const char* kTypeName = Kind::kTypeName;
    CollectionRow() : engine::Behaviour<CollectionRow<Kind>, CollectionContents>(Kind::kLine) {}
};

struct HeroBulletCostumeKind {
    static constexpr const char* kTypeName = "HeroBulletCostumeContents";
    static const CollectionLine kLine;
};
struct HeroCostumeKind {
    static constexpr const char* kTypeName = "HeroCostumeContents";
    static const CollectionLine kLine;
};
struct HeroWeaponCostumeKind {
    static constexpr const char* kTypeName = "HeroWeaponCostumeContents";
    static const CollectionLine kLine;
};
struct SteelSheetCostumeKind {
    static constexpr const char* kTypeName = "SteelSheetCostumeContents";
    static const CollectionLine kLine;
};
struct LastWeaponCostumeKind {
    static constexpr const char* kTypeName = "LastWeaponCostumeContents";
    static const CollectionLine kLine;
};

using HeroBulletCostumeContents = CollectionRow<HeroBulletCostumeKind>;
using HeroCostumeContents = CollectionRow<HeroCostumeKind>;
using HeroWeaponCostumeContents = CollectionRow<HeroWeaponCostumeKind>;
using SteelSheetCostumeContents = CollectionRow<SteelSheetCostumeKind>;
using LastWeaponCostumeContents = CollectionRow<LastWeaponCostumeKind>;

}  // namespace tarvolin
