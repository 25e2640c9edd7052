/*
 * Fires the hero's bullets from a pool whose hidden nodes are the free ones. ChangeBullet must run
 * before the first FireBullet, as it loads the template that MakeBullet copies. Each shot then
 * takes its normal and critical power from a cache that is rebuilt when `power` or `addPower`
 * changes.
 */
#include "game/play/HeroWeapon.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/components/ChoiceField.h"
#include "engine/platform/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/play/HeroBullet.h"
#include "game/play/NodeList.h"
#include "game/play/PlayTemplates.h"
#include "game/sound/SoundPlayer.h"

namespace tarvolin {

HeroWeapon::HeroWeapon(const HeroWeapon& other)
    : Behaviour(other), fireType(other.fireType), idx(other.idx) {}

void HeroWeapon::Awake() { animator = node().GetComponent<engine::Animator>(); }

void HeroWeapon::OnDestroy() { DestroyBullets(); }

void HeroWeapon::ChangeBullet(int bulletIdx) {
    DestroyBullets();
    bullet = &runtime().templates->Load(PlayTemplates::HeroBullet(bulletIdx));
    // Written into the template, so that every copy carries the costume it was made from.
    bullet->RequireComponent<HeroBullet>().idx = bulletIdx;
    // Hidden at once, because FirstResting takes a bullet for free only while its node is
    // inactive.
    for (int i = 0; i < kPoolSize; ++i) MakeBullet().SetActive(false);
}

void HeroWeapon::DestroyBullets() { DestroyAllNow(node().scene(), bulletList); }

// The copy goes under the weapon's parent, beside the weapon, so destroying the weapon's node does
// not take it along; OnDestroy clears the pool for that reason. The muzzle is read once, here, and
// the bullet starts from that point on every later shot.
engine::Node& HeroWeapon::MakeBullet() {
    engine::Node& copy = scene().Instantiate(*bullet, node().parent());
    bulletList.emplace_back(&copy);
    const engine::Vec3 muzzle = node().Find("BulletPos").WorldPosition();
    copy.RequireComponent<HeroBullet>().Init(muzzle.xy());
    return copy;
}

void HeroWeapon::RefreshShotCache() const {
    if (cachedAddPower_ == addPower && cachedPower_.SharesWith(power)) return;
    // The cast drops what is below a tenth: 1.25 gives 12. With a power of 7 and an addPower of
    // 1.5 the factor is 15, so a shot carries 105 / 10 = 10 and a critical one 20, not 21.
    const auto factor = static_cast<int32_t>(addPower * 10.0f);
    // ×10 ÷10 is the base power itself.
    cachedShot_ = factor == 10 ? power : power * BigInteger(factor) / BigInteger(10);
    cachedCritical_ = cachedShot_ * BigInteger(2);
    cachedPower_ = power;
    cachedAddPower_ = addPower;
}

BigInteger HeroWeapon::ShotPower() const {
    RefreshShotCache();
    return cachedShot_;
}

BigInteger HeroWeapon::CriticalPower() const {
    RefreshShotCache();
    return cachedCritical_;
}

void HeroWeapon::FireBullet() {
    if (animator) animator->Play(FireTypeName(fireType));
    engine::Node* shot = FirstResting(bulletList);
    if (!shot) shot = &MakeBullet();  // every bullet is in flight: the pool grows for good
    shot->SetActive(true);
    HeroBullet& b = shot->RequireComponent<HeroBullet>();
    b.power = ShotPower();
    // A reused bullet still holds the roll of its last shot, so the flag is cleared before the new
    // one.
    b.critical = false;
    const float r = runtime().random->Range(0.f, 100.f);
    // `critical` is a chance in percent: at 25, rolls below 25 are critical, and at 0 none is.
    if (r < critical) b.critical = true;
    b.criticalPower = CriticalPower();
    PlayFireSound(b.critical);
    // Comes last, since the flight reads the critical flag for its size and flashing, and the
    // arrival pays the powers set above.
    b.FireTween();
}

void HeroWeapon::PlayFireSound(bool criticalHit) {
    SoundPlayer& player = SoundPlayer::instance();
    player.PlaySound(criticalHit ? player.critical : player.fire, 1.0f);
}

void HeroWeapon::Deserialize(const nlohmann::json& json, engine::LoadContext& context) {
    engine::Fields fields(json, context);
    fireType = engine::ReadChoice(fields, "fireType", fireType,
                                  {{"Fire0", FireType::Fire0},
                                   {"Fire1", FireType::Fire1},
                                   {"Fire2", FireType::Fire2},
                                   {"None", FireType::None}});
    fields.Read("idx", idx);
    fields.Done();
}

}  // namespace tarvolin
