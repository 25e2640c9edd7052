#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/core/BigInteger.h"
#include "game/play/FireType.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace tarvolin {

// The hero's gun: every tap (and every automatic shot) takes a resting bullet from its pool,
// gives it the shot's power and critical roll, plays the fire sound and sends it flying.
class HeroWeapon : public engine::Behaviour<HeroWeapon> {
public:
    static constexpr const char* kTypeName = "HeroWeapon";
    static constexpr int kPoolSize = 15;

    HeroWeapon() = default;
    HeroWeapon(const HeroWeapon& other);  // authored settings only

    void Awake() override;
    void OnDestroy() override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

    // Replaces the whole pool with kPoolSize bullets of bullet costume `idx`; bullets in flight
    // go with the rest and never arrive.
    void ChangeBullet(int idx);
    void DestroyBullets();
    void FireBullet();

    // The power a shot carries: power × ⌊addPower × 10⌋ ÷ 10, multiplication first.
    BigInteger ShotPower() const;
    // What a critical hit of that shot pays: twice the divided value.
    BigInteger CriticalPower() const;

    FireType fireType = FireType::Fire0;
    int idx = 0;
    BigInteger power;
    float critical = 0;
    engine::Animator* animator = nullptr;
    engine::Node* bullet = nullptr;  // the bullet template in use, kept by the template store
    std::vector<engine::Handle<engine::Node>> bulletList;
    float addPower = 1.0f;

private:
    void RefreshShotCache() const;
    engine::Node& MakeBullet();
    void PlayFireSound(bool criticalHit);

    // The shot values change only with a purchase or an item; shots in between share them.
    mutable BigInteger cachedShot_;
    mutable BigInteger cachedCritical_;
    mutable BigInteger cachedPower_;
    mutable float cachedAddPower_ = -1;
};

}  // namespace tarvolin
