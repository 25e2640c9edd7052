/*
 * Fires a support weapon on a timer. Update counts time and calls FireBullet, which takes the
 * power from ShotPower and either reports the hit at once, for a weapon without bullets, or sends
 * off a bullet from the pool. Awake must have found the bullet template before Start fills the
 * pool from it. The bullets live beside the weapon, not under it, so OnDestroy removes them
 * itself.
 */
#include "game/play/Weapon.h"

#include <cstdio>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/components/ChoiceField.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/play/NodeList.h"
#include "game/play/PlayController.h"
#include "game/play/WeaponBullet.h"

namespace tarvolin {
namespace {

// Moves `node` under `parent` so that it stays exactly where, and as large, as it was drawn.
void ReparentKeepingWorld(engine::Node& node, engine::Node& parent) {
    const engine::Affine2 before = node.WorldMatrix();
    const engine::Vec3 world = node.WorldPosition();
    node.SetParent(&parent);
    const engine::Affine2 parentWorld = parent.WorldMatrix();
    const engine::Vec2 scale = before.Scale();
    const engine::Vec2 parentScale = parentWorld.Scale();
    const engine::Vec3 local = node.localScale();
    // World scale 2 under a parent of scale 4 becomes local 0.5; a parent scale of zero cannot be
    // divided by, so the world scale is used as it is.
    node.SetLocalScale({parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                        parentScale.y != 0 ? scale.y / parentScale.y : scale.y, local.z});
    node.SetLocalRotation(before.RotationDegrees() - parentWorld.RotationDegrees());
    node.SetWorldPosition(world);
}

}  // namespace

// Only settings are copied; the copy finds its own animator and bullet template in Awake.
Weapon::Weapon(const Weapon& other)
    : Behaviour(other), bulletType(other.bulletType), idx(other.idx), speed(other.speed) {}

void Weapon::Awake() {
    animator = node().GetComponent<engine::Animator>();
    if (bulletType == BulletType::Bullet) bullet = &node().Find("Bullet");
}

void Weapon::Start() {
    if (bulletType == BulletType::None) effectPos = node().Find("EffectPos").WorldPosition();
    if (animator) animator->Play("Idle");
    if (bulletType == BulletType::Bullet)
        for (int i = 0; i < kPoolSize; ++i) MakeBullet().SetActive(false);
}

void Weapon::Update(float dt) {
    iTime += dt;
    // A larger `fireInterval` fires more often: with `interval` 2 and `fireInterval` 4 a shot is
    // due after 0.5 s.
    if (iTime >= interval / fireInterval) {
        iTime = 0;
        FireBullet();
    }
}

void Weapon::OnDestroy() { DestroyAllNow(node().scene(), bulletList); }

BigInteger Weapon::ShotPower() const {
    if (cachedAddPower_ == addPower && cachedInterval_ == interval &&
        cachedPower_.SharesWith(power))
        return cachedShot_;
    // Both factors are cut to whole tenths, so 1.25 counts as 1.2. Power 100 with `addPower` 1.5
    // and `interval` 2 gives 100 × 15 / 10 = 150, then 150 × 20 / 10 = 300.
    const auto a = static_cast<int32_t>(addPower * 10.0f);
    const auto i = static_cast<int32_t>(interval * 10.0f);
    const BigInteger ten(10);
    cachedShot_ = ((power * BigInteger(a) / ten) * BigInteger(i)) / ten;
    cachedPower_ = power;
    cachedAddPower_ = addPower;
    cachedInterval_ = interval;
    return cachedShot_;
}

void Weapon::FireBullet() {
    if (animator) {
        char state[24];
        const int length = std::snprintf(state, sizeof state, "Fire%d", idx);
        animator->Play(std::string_view(state, static_cast<size_t>(length)));
    }
    const BigInteger shot = ShotPower();
    if (bulletType == BulletType::None) {
        PlayController::instance().OnHeroBulletArrival(shot, effectPos);
        return;
    }
    engine::Node* b = FirstResting(bulletList);
    if (!b) b = &MakeBullet();  // every bullet is still flying: the pool grows for good
    b->SetActive(true);
    WeaponBullet& wb = b->RequireComponent<WeaponBullet>();
    // The values are set before FireTween starts the flight, as a reused bullet still holds those
    // of an earlier shot.
    wb.idx = idx;
    wb.power = shot;
    wb.moveSpeed = speed;
    wb.FireTween();
}

engine::Node& Weapon::MakeBullet() {
    // Copied in place, then moved out beside the weapon, so the weapon's own animation does not
    // carry the bullets along.
    engine::Node& copy = scene().Instantiate(*bullet, &node());
    bulletList.emplace_back(&copy);
    if (node().parent()) ReparentKeepingWorld(copy, *node().parent());
    // Bind comes after the move, once the bullet sits under its final parent.
    copy.RequireComponent<WeaponBullet>().Bind();
    return copy;
}

void Weapon::Deserialize(const nlohmann::json& json, engine::LoadContext& context) {
    engine::Fields fields(json, context);
    bulletType = engine::ReadChoice(fields, "bulletType", bulletType,
                                    {{"Bullet", BulletType::Bullet}, {"None", BulletType::None}});
    fields.Read("speed", speed);
    fields.Done();
}

}  // namespace tarvolin
