// The looks on the play field: each rebuilt from its template when the player's equipment or a
// support weapon level changes.
#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/data/GameData.h"
#include "game/play/HeroWeapon.h"
#include "game/play/HitShake.h"
#include "game/play/LastWeapon.h"
#include "game/play/PlayController.h"
#include "game/play/PlayTemplates.h"
#include "game/play/Weapon.h"
#include "game/state/UserData.h"

namespace tarvolin {

// Replaces the hero weapon and gives the new copy what the old one carried: bullet look, power,
// critical and the power factors of items in effect. With items 0 and 2 running, addPower is
// multiplied by 2 * 10 = 20. Item speed needs no restoring, because it sits in the controller's
// fireInterval and outlives the weapon.
void PlayController::RefreshHeroWeaponCostume(int idx) {
    engine::Node& root = rootTrans->Find("HeroWeaponRoot");
    // At once, bullets and all, so the new copy is the only "HeroWeapon" within this frame.
    if (heroWeapon) scene().DestroyImmediate(heroWeapon->node());
    engine::Node& copy =
        scene().Instantiate(runtime().templates->Load(PlayTemplates::HeroWeapon(idx)), &root);
    copy.SetName("HeroWeapon");
    // Must be set before the refreshes below, which write through this handle.
    heroWeapon = &copy.RequireComponent<HeroWeapon>();
    heroWeapon->idx = idx;
    heroWeapon->ChangeBullet(userData().heroEquippedBulletCostume);
    RefreshHeroBulletPower();
    RefreshHeroCritical();
    // An item in effect keeps acting on a weapon that replaces the old one during it.
    for (int k = 0; k < kItemKinds; ++k)
        if (ItemInUse(k)) heroWeapon->addPower *= static_cast<float>(kItemEffects[k].power);
}

void PlayController::RefreshHeroBulletCostume(int idx) {
    if (heroWeapon) heroWeapon->ChangeBullet(idx);
}

// The old look goes at once rather than later, so that a search by name in the same frame finds
// the new copy. References to the previous look are invalid after this call.
engine::Node& PlayController::Look(const char* name, const std::string& path, engine::Node& root) {
    if (engine::Node* old = root.TryFind(name)) scene().DestroyImmediate(*old);
    engine::Node& copy = scene().Instantiate(runtime().templates->Load(path), &root);
    copy.SetName(name);
    return copy;
}

// An idx of 3 plays "Idle3". A look without an animator is accepted and simply gets no idle state.
engine::Node& PlayController::IdlingLook(const char* name, const std::string& path,
                                         const char* root, int idx) {
    engine::Node& look = Look(name, path, rootTrans->Find(root));
    if (auto* animator = look.GetComponent<engine::Animator>())
        animator->Play("Idle" + std::to_string(idx));
    return look;
}

void PlayController::RefreshHeroCostume(int idx) {
    IdlingLook("HeroCostume", PlayTemplates::HeroCostume(idx), "HeroCostumeRoot", idx);
}

void PlayController::RefreshSteelSheet(int idx) {
    engine::Node& sheet =
        IdlingLook("SteelSheet", PlayTemplates::SteelSheet(idx), "SteelSheetRoot", idx);
    // The picture shakes, not the look: its animator keeps the scale, the shake the position.
    engine::Node& picture = sheet.children().empty() ? sheet : *sheet.Child(0);
    // Every rebuilt sheet needs its own shake. The handle is replaced along with it, so
    // OnHeroBulletArrival shakes the current picture.
    sheetShake_ = &picture.AddComponent<HitShake>();
}

// Puts up the copy for the weapon's current level but sets neither power nor interval, nor any
// item factor; RefreshWeaponPower has to follow, as it does in Play.
void PlayController::RefreshWeapon(int idx) {
    const int32_t level = userData().weaponLevels.at(static_cast<size_t>(idx));
    if (level == 0) return;  // not bought: nothing stands on the field
    // Empty handles are dropped first because the search below dereferences each entry.
    std::erase_if(weapons, [](const engine::Handle<Weapon>& w) { return !w; });
    auto old = std::find_if(weapons.begin(), weapons.end(),
                            [idx](const auto& w) { return w->idx == idx; });
    if (old != weapons.end()) {
        scene().Destroy((*old)->node());
        // Removed from the list right away, so no later walk over the weapons reaches the outgoing
        // one.
        weapons.erase(old);
    }
    engine::Node& root = rootTrans->Find("WeaponRoot");
    engine::Node& copy =
        scene().Instantiate(runtime().templates->Load(PlayTemplates::Weapon(idx, level)), &root);
    copy.SetName("Weapon_" + std::to_string(idx));
    Weapon& weapon = copy.RequireComponent<Weapon>();
    weapon.idx = idx;
    weapons.emplace_back(&weapon);
}

// Starts again from the table values and then applies the items in effect, so repeated calls do
// not pile up factors. With items 1 and 2 running, power is raised by 1 and then 10, speed by 2
// and then 1.5. Leaving the items out would let EndItem take back a factor this weapon never
// received.
void PlayController::RefreshWeaponPower(int idx) {
    DataManager::UserData& data = userData();
    const BigInteger p =
        GameData::GetWeaponPower(idx, data.weaponLevels.at(static_cast<size_t>(idx)));
    const float t = GameData::weaponList.at(static_cast<size_t>(idx)).interval;
    for (auto& handle : weapons) {
        Weapon* w = handle.get();
        if (!w || w->idx != idx) continue;
        w->power = p;
        w->interval = t;
        for (int k = 0; k < kItemKinds; ++k) {
            if (!ItemInUse(k)) continue;
            w->PowerUp(static_cast<float>(kItemEffects[k].power));
            w->SpeedUp(kItemEffects[k].speed);
        }
    }
}

void PlayController::RefreshLastWeapon(int idx) {
    // Has to precede Look, which destroys the old copy together with any strike it still has
    // pending.
    if (lastWeapon) lastWeapon->PayPendingStrike();
    engine::Node& copy =
        Look("LastWeapon", PlayTemplates::LastWeapon(idx), rootTrans->Find("LastWeaponRoot"));
    copy.SetActive(false);
    lastWeapon = &copy.RequireComponent<LastWeapon>();
    lastWeapon->idx = idx;
}

}  // namespace tarvolin
