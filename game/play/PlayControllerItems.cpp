// Item drops from the steel sheet and the effects of the three items.
#include "engine/animation/Tween.h"
#include "engine/components/Camera.h"
#include "engine/platform/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/play/HeroWeapon.h"
#include "game/play/ItemMover.h"
#include "game/play/PlayController.h"
#include "game/play/PointGroup.h"
#include "game/play/Weapon.h"

namespace tarvolin {
namespace {

// "#89FD90FF": the light green of the field while item 2 is in effect.
constexpr engine::Color kItem2Background{0x89 / 255.f, 0xFD / 255.f, 0x90 / 255.f, 0xFF / 255.f};

}  // namespace

// Sends one item of a random kind from the sheet to its button; a draw of 70 falls in 63 to 93 and
// gives kind 1. Flyers are reused per kind, and a new one is made when none is hidden.
void PlayController::SteelSheetItemEffect() {
    const float r = runtime().random->Range(0.f, 100.f);
    const int k = DropKind(r);
    engine::Node* flyer = nullptr;
    for (engine::Node* candidate : itemFlyerPools[k])
        if (!candidate->activeSelf()) flyer = candidate;  // the last hidden one wins
    if (!flyer) {
        flyer = &scene().Instantiate(*itemTemplates[k], effectRoot);
        // Added once, at creation; reused flyers keep it, so the lookup below finds one on any
        // pooled flyer.
        flyer->AddComponent<ItemMover>();
        itemFlyerPools[k].push_back(flyer);
    }
    flyer->SetActive(true);
    // A reused flyer still stands where its last flight left it. It must be back at the start
    // before its child box is read for the rise point.
    flyer->SetWorldPosition(itemTemplates[k]->WorldPosition());
    ItemMover* mover = flyer->GetComponent<ItemMover>();
    mover->Init(k, 1);
    const engine::Vec3 m0 = PointGroup::RandomPointOf(*flyer->Child(0), *runtime().random);
    const engine::Vec3 m1 = itemButtonPos[k];
    engine::Tweens(*flyer).Path(*flyer, {m0, m1}, 1.5f, engine::Ease::Linear).OnComplete([mover] {
        mover->OnMoveComplete();
    });
}

// Each use must be matched by one EndItem, as the factors are multiplied in here and divided out
// there. Item 2 takes fireInterval from 1 to 1.5, so an auto fire period of 3 s becomes 2 s.
void PlayController::UseItem(int num) {
    if (num < 0 || num >= kItemKinds) return;
    // While this is set, weapons rebuilt during the item receive its factors too.
    ItemInUse(num) = true;
    const ItemEffect effect = kItemEffects[static_cast<size_t>(num)];
    if (heroWeapon) heroWeapon->addPower *= static_cast<float>(effect.power);
    fireInterval *= effect.speed;
    for (auto& w : weapons)
        if (w) w->PowerUp(static_cast<float>(effect.power));
    for (auto& w : weapons)
        if (w) w->SpeedUp(effect.speed);
    if (num == 2 && camera_) camera_->SetBackgroundColor(kItem2Background);
}

// Divides by the same factors, so items may overlap and end in any order.
void PlayController::EndItem(int num) {
    if (num < 0 || num >= kItemKinds) return;
    ItemInUse(num) = false;
    const ItemEffect effect = kItemEffects[static_cast<size_t>(num)];
    if (heroWeapon) heroWeapon->addPower /= static_cast<float>(effect.power);
    fireInterval /= effect.speed;
    for (auto& w : weapons)
        if (w) w->PowerDown(static_cast<float>(effect.power));
    for (auto& w : weapons)
        if (w) w->SpeedDown(effect.speed);
    if (num == 2 && camera_) camera_->SetBackgroundColor(engine::Color::White());
}

// Returns a reference so callers can set the flag. Any number other than 0 and 1 lands on
// itemUse2, so the range has to be checked beforehand.
bool& PlayController::ItemInUse(int num) {
    return num == 0 ? itemUse0 : (num == 1 ? itemUse1 : itemUse2);
}

}  // namespace tarvolin
