#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "game/core/BigInteger.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace tarvolin {

// A support weapon's bullet: like a hero bullet without the critical hit. Its image rests where
// the weapon's "Bullet" child stands and flies through one random point of each path group.
class WeaponBullet : public engine::Behaviour<WeaponBullet> {
public:
    static constexpr const char* kTypeName = "WeaponBullet";

    WeaponBullet() = default;
    WeaponBullet(const WeaponBullet& other);  // authored settings only

    void Awake() override;
    void Update(float dt) override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

    // Finds the parts and takes the image's resting place; the weapon calls it on every copy it
    // makes, before the copy is first shown.
    void Bind();
    void FireTween();
    void OnComplete();
    bool inFlight() const;

    BigInteger power;
    float moveSpeed = 1.0f;
    int idx = 0;
    float animationInterval = 0.1f;
    std::vector<std::string> sprites{2};
    engine::Node* bulletTrans = nullptr;
    engine::Image* bulletImage = nullptr;
    engine::Node* pathRoot = nullptr;
    engine::Vec3 startPos{};
    std::vector<engine::Vec3> movePos;
    std::vector<engine::Node*> path;
    int currentSprite = 0;
    float time = 0;

private:
    bool bound_ = false;
    engine::TweenId flight_;
};

}  // namespace tarvolin
