// The touch gauge and the last weapon's hit.
#include <cstdio>
#include <string>

#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/routines/Routines.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/data/GameData.h"
#include "game/play/HeroWeapon.h"
#include "game/play/LastWeapon.h"
#include "game/play/PlayController.h"
#include "game/state/UserData.h"

namespace tarvolin {

// Counts one touch towards the last weapon. Reaching the maximum fires it and empties the gauge in
// the same call; the count is reset even when there is no last weapon to fire.
void PlayController::AddLastWeaponTouchCount() {
    DataManager::UserData& data = userData();
    data.AddLastWeaponTouchCount(1, false);
    // Fired and reset before the gauge is drawn, so the bar never shows a full gauge.
    if (data.lastWeaponTouchCount >= max_lastweapon_touch_count) {
        FireLastWeapon();
        data.ResetLastWeaponTouchCount();
    }
    RefreshLastWeaponGaugeBar();
}

void PlayController::RefreshLastWeaponGaugeBar() {
    const int32_t count = userData().lastWeaponTouchCount;
    // A count of 15 against a maximum of 60 would fill 0.25 of the bar; a count of zero skips the
    // division.
    const float fill =
        count == 0 ? 0.f
                   : static_cast<float>(count) / static_cast<float>(max_lastweapon_touch_count);
    lastWeaponTouchGaugeBar->SetFillAmount(fill);
    char label[32];
    std::snprintf(label, sizeof label, "%d/%d", count, max_lastweapon_touch_count);
    lastWeaponTouchGaugeCountText->SetText(label);
}

void PlayController::FireLastWeapon() {
    if (lastWeapon) lastWeapon->Active();
}

// Pays steel for the hit: the hero weapon's power, times the power of each item in use, times the
// power in the last weapon's row. With 100, one item of 2 and a row of 5, that is 1000. Without a
// hero weapon nothing is paid or shown.
void PlayController::CompleteLastWeaponFire(engine::Vec3 worldPos) {
    if (!heroWeapon) return;
    DataManager::UserData& data = userData();
    BigInteger hit = heroWeapon->power;
    for (int k = 0; k < kItemKinds; ++k)
        if (ItemInUse(k) && kItemEffects[k].power != 1)
            hit = hit * BigInteger(kItemEffects[k].power);
    const BigInteger multiplier(
        GameData::lastWeaponList.at(static_cast<size_t>(data.lastWeaponLevel)).power);
    const BigInteger paid = hit * multiplier;
    data.AddSteel(paid, false);
    LastWeaponDamageEffect(paid, worldPos);
}

void PlayController::LastWeaponDamageEffect(const BigInteger& power, engine::Vec3 worldPos) {
    engine::Node& copy = scene().Instantiate(effectTextTemplate->node(), effectRoot);
    copy.SetActive(true);
    copy.SetWorldPosition(worldPos);
    auto& text = copy.RequireComponent<engine::Text>();
    ShowNumber(text, power);
    text.SetColor({1, 0, 0, 1});
    copy.SetLocalScale(copy.localScale() * 1.5f);  // on top of the long-number scale
    // The copy belongs to this one hit and is destroyed after two seconds, so copies do not pile
    // up under the effect root.
    StartCoroutine(engine::DestroyAfter(&copy, 2.0));
    StartCoroutine(EffectAction(&copy, 1.5f));
}

}  // namespace tarvolin
