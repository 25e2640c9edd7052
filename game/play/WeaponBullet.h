#pragma once

#include "engine/scene/Component.h"
#include "game/play/CurvedBullet.h"

namespace tarvolin {

// A support weapon's bullet: like a hero bullet without the critical hit. Its image rests where
// the weapon's "Bullet" child stands and flies from there.
class WeaponBullet : public engine::Behaviour<WeaponBullet>, public CurvedBullet {
public:
    static constexpr const char* kTypeName = "WeaponBullet";

    WeaponBullet() = default;
    WeaponBullet(const WeaponBullet& other) : Behaviour(other), CurvedBullet(other) {}

    void Awake() override { Bind(); }
    void Update(float dt) override { StepSprites(dt); }
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

    // Finds the parts and takes the image's resting place; the weapon calls it on every copy it
    // makes, before the copy is first shown.
    void Bind();
    void FireTween();
    void OnComplete();
};

}  // namespace tarvolin
