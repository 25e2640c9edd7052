#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace tarvolin {

// The gauge shot: hidden until the touch gauge fills, then it plays "Show", and the events of
// its own clips call AttackMotion, AttackDamage (which pays) and End (which hides it again).
class LastWeapon : public engine::Behaviour<LastWeapon> {
public:
    static constexpr const char* kTypeName = "LastWeapon";

    LastWeapon() = default;
    LastWeapon(const LastWeapon& other);  // authored settings only

    void Awake() override;
    void Start() override;
    void OnAnimationEvent(const std::string& name) override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

    void Active();
    void AttackMotion();
    void AttackDamage();
    void End();
    // Pays the strike in flight, if it has not paid yet: a weapon replaced mid-strike must not
    // take the player's hit with it.
    void PayPendingStrike();

    int idx = -1;
    engine::Animator* ani = nullptr;
    engine::Vec3 effectPos{};
    engine::Vec3 defaultPos{};
    engine::Node* image = nullptr;

private:
    void Bind();
    bool bound_ = false;
    bool strikePending_ = false;  // shown by the gauge and not yet paid
};

}  // namespace tarvolin
