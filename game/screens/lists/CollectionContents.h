#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "game/screens/lists/ContentsRoot.h"
#include "game/state/DataManager.h"

namespace engine {
class Animator;
class Node;
class Text;
}  // namespace engine

namespace tarvolin {

class UpgradeView;

// A row of one of the upgrade screen's collections: an owned entry shows its picture, name,
// position and equip button; an unowned one only its position. Each kind says how it reads the
// record, which template it previews and how, and which equip operation its button calls.
class CollectionContents : public ContentsRoot {
public:
    CollectionContents() = default;
    CollectionContents(const CollectionContents& other);  // authored settings only

    engine::Animator* ani = nullptr;  // the preview's animator, for kinds that play one

    void SetIndex(int32_t num) override;
    void RefreshContents() override;
    void OnEquipment();
    void OnEnable() override;

    static DataManager::UserData& userData();

protected:
    virtual bool Owned() const = 0;
    virtual int32_t Equipped() const = 0;
    virtual size_t RowCount() const = 0;
    virtual const std::string& Subject() const = 0;
    virtual void Equip(UpgradeView& view) const = 0;
    // Copies the entry's look under `area` and places it; returns the copy.
    virtual engine::Node& AttachPreview(engine::Node& area) const = 0;
    // The state the preview plays, or empty for a still one.
    virtual std::string AnimationState() const { return {}; }
    virtual bool ClearsInfo() const { return false; }

private:
    void Bind();
    void ShowPreview(engine::Node& area);

    engine::Node* active_ = nullptr;
    engine::Node* inactive_ = nullptr;
    engine::Text* equipLabel_ = nullptr;
    engine::Text* subject_ = nullptr;
    engine::Text* activeIndex_ = nullptr;
    engine::Text* inactiveIndex_ = nullptr;
    engine::Text* info_ = nullptr;
    engine::Node* imageShow_ = nullptr;
};

class HeroBulletCostumeContents
    : public engine::Behaviour<HeroBulletCostumeContents, CollectionContents> {
public:
    static constexpr const char* kTypeName = "HeroBulletCostumeContents";

protected:
    bool Owned() const override;
    int32_t Equipped() const override;
    size_t RowCount() const override;
    const std::string& Subject() const override;
    void Equip(UpgradeView& view) const override;
    engine::Node& AttachPreview(engine::Node& area) const override;
};

class HeroCostumeContents : public engine::Behaviour<HeroCostumeContents, CollectionContents> {
public:
    static constexpr const char* kTypeName = "HeroCostumeContents";

protected:
    bool Owned() const override;
    int32_t Equipped() const override;
    size_t RowCount() const override;
    const std::string& Subject() const override;
    void Equip(UpgradeView& view) const override;
    engine::Node& AttachPreview(engine::Node& area) const override;
    std::string AnimationState() const override { return "Idle" + std::to_string(idx); }
    bool ClearsInfo() const override { return true; }
};

class HeroWeaponCostumeContents
    : public engine::Behaviour<HeroWeaponCostumeContents, CollectionContents> {
public:
    static constexpr const char* kTypeName = "HeroWeaponCostumeContents";

protected:
    bool Owned() const override;
    int32_t Equipped() const override;
    size_t RowCount() const override;
    const std::string& Subject() const override;
    void Equip(UpgradeView& view) const override;
    engine::Node& AttachPreview(engine::Node& area) const override;
};

class SteelSheetCostumeContents
    : public engine::Behaviour<SteelSheetCostumeContents, CollectionContents> {
public:
    static constexpr const char* kTypeName = "SteelSheetCostumeContents";

protected:
    bool Owned() const override;
    int32_t Equipped() const override;
    size_t RowCount() const override;
    const std::string& Subject() const override;
    void Equip(UpgradeView& view) const override;
    engine::Node& AttachPreview(engine::Node& area) const override;
    std::string AnimationState() const override { return "Idle" + std::to_string(idx); }
    bool ClearsInfo() const override { return true; }
};

class LastWeaponCostumeContents
    : public engine::Behaviour<LastWeaponCostumeContents, CollectionContents> {
public:
    static constexpr const char* kTypeName = "LastWeaponCostumeContents";

protected:
    bool Owned() const override;
    int32_t Equipped() const override;
    size_t RowCount() const override;
    const std::string& Subject() const override;
    void Equip(UpgradeView& view) const override;
    engine::Node& AttachPreview(engine::Node& area) const override;
    std::string AnimationState() const override { return "Idle"; }
};

}  // namespace tarvolin
