#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"
#include "game/core/BigInteger.h"
#include "game/play/BulletType.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace tarvolin {

// A support weapon: fires on its own timer and pays like a hero bullet. `power` is steel per
// second, so one shot carries power × interval, whatever the item speed factor does to the wait.
class Weapon : public engine::Behaviour<Weapon> {
public:
    static constexpr const char* kTypeName = "Weapon";
    static constexpr int kPoolSize = 3;

    Weapon() = default;
    Weapon(const Weapon& other);  // authored settings only

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

    void FireBullet();
    void PowerUp(float up) { addPower *= up; }
    void PowerDown(float down) { addPower /= down; }
    void SpeedUp(float up) { fireInterval *= up; }
    void SpeedDown(float down) { fireInterval /= down; }

    // S = ((power × ⌊addPower × 10⌋ ÷ 10) × ⌊interval × 10⌋) ÷ 10, left to right.
    BigInteger ShotPower() const;

    BulletType bulletType = BulletType::Bullet;
    int idx = -1;
    BigInteger power;
    float interval = 1.0f;
    float speed = 1.0f;
    engine::Animator* animator = nullptr;
    engine::Node* bullet = nullptr;
    engine::Vec3 effectPos{};
    float iTime = 0;
    std::vector<engine::Handle<engine::Node>> bulletList;
    float addPower = 1.0f;
    float fireInterval = 1.0f;

private:
    engine::Node& MakeBullet();

    // The last shot power and what it was made from: the value changes only on a purchase or an
    // item, so shots in between share it instead of recomputing.
    mutable BigInteger cachedShot_;
    mutable BigInteger cachedPower_;
    mutable float cachedAddPower_ = -1;
    mutable float cachedInterval_ = -1;
};

}  // namespace tarvolin
