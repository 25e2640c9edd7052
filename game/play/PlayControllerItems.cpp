// Item drops from the steel sheet and the effects of the three items.
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/components/Camera.h"
#include "engine/platform/Random.h"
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

void PlayController::SteelSheetItemEffect() {
    const float r = runtime().random->Range(0.f, 100.f);
    const int k = DropKind(r);
    engine::Node* flyer = nullptr;
    for (engine::Node* candidate : itemFlyerPools[k])
        if (!candidate->activeSelf()) flyer = candidate;  // the last hidden one wins
    if (!flyer) {
        flyer = &scene().Instantiate(*itemTemplates[k], effectRoot);
        flyer->AddComponent<ItemMover>();
        itemFlyerPools[k].push_back(flyer);
    }
    flyer->SetActive(true);
    flyer->SetWorldPosition(itemTemplates[k]->WorldPosition());
    ItemMover* mover = flyer->GetComponent<ItemMover>();
    mover->Init(k, 1);
    const engine::Vec3 m0 = PointGroup::RandomPointOf(*flyer->Child(0), *runtime().random);
    const engine::Vec3 m1 = itemButtonPos[k];
    engine::Tweens(*flyer).Path(*flyer, {m0, m1}, 1.5f, engine::Ease::Linear).OnComplete([mover] {
        mover->OnMoveComplete();
    });
}

void PlayController::UseItem(int num) {
    switch (num) {
        case 0:
            itemUse0 = true;
            if (heroWeapon) heroWeapon->addPower *= 2;
            for (auto& w : weapons)
                if (w) w->PowerUp(2);
            break;
        case 1:
            itemUse1 = true;
            fireInterval *= 2;
            for (auto& w : weapons)
                if (w) w->SpeedUp(2);
            break;
        case 2:
            itemUse2 = true;
            if (heroWeapon) heroWeapon->addPower *= 10;
            fireInterval *= 1.5f;
            for (auto& w : weapons)
                if (w) w->PowerUp(10);
            for (auto& w : weapons)
                if (w) w->SpeedUp(1.5f);
            if (camera_) camera_->SetBackgroundColor(kItem2Background);
            break;
        default:
            break;
    }
}

void PlayController::EndItem(int num) {
    switch (num) {
        case 0:
            itemUse0 = false;
            if (heroWeapon) heroWeapon->addPower *= 0.5f;
            for (auto& w : weapons)
                if (w) w->PowerDown(2);
            break;
        case 1:
            itemUse1 = false;
            fireInterval *= 0.5f;
            for (auto& w : weapons)
                if (w) w->SpeedDown(2);
            break;
        case 2:
            itemUse2 = false;
            if (heroWeapon) heroWeapon->addPower /= 10;
            fireInterval /= 1.5f;
            for (auto& w : weapons)
                if (w) w->PowerDown(10);
            for (auto& w : weapons)
                if (w) w->SpeedDown(1.5f);
            if (camera_) camera_->SetBackgroundColor(engine::Color::White());
            break;
        default:
            break;
    }
}

}  // namespace tarvolin
