/*
 * Runs the strike that Active starts and the weapon's own animation events carry on.
 * `strikePending_` ties the steps together: Active sets it, and the first payment clears it,
 * whether that comes from the clip or from PayPendingStrike.
 */
#include "game/play/LastWeapon.h"

#include <cstdio>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"
#include "game/play/PlayController.h"

namespace tarvolin {

LastWeapon::LastWeapon(const LastWeapon& other) : Behaviour(other), idx(other.idx) {}

// The template is authored hidden, so the copy comes up hidden without switching itself off
// while it is being woken.
void LastWeapon::Awake() { Bind(); }

// Runs once, so `defaultPos` keeps the image's authored place and not one that a clip has moved it
// to.
void LastWeapon::Bind() {
    if (bound_) return;
    ani = node().GetComponent<engine::Animator>();
    image = &node().Find("ImageLastWeapon");
    defaultPos = image->localPosition();
    bound_ = true;
}

void LastWeapon::Start() { effectPos = node().Find("EffectPosition").WorldPosition(); }

void LastWeapon::Active() {
    node().SetActive(true);
    Bind();
    strikePending_ = true;
    if (ani) ani->Play("Show");
}

void LastWeapon::AttackMotion() {
    if (!ani) return;
    char state[24];
    // An idx of 2 plays "Attack2"; the buffer has room for any 32-bit number.
    const int length = std::snprintf(state, sizeof state, "Attack%d", idx);
    ani->Play(std::string_view(state, static_cast<size_t>(length)));
}

void LastWeapon::AttackDamage() {
    if (!strikePending_) return;  // one payment per strike
    // Cleared before the payment, so that a call coming back here from the controller cannot pay a
    // second time.
    strikePending_ = false;
    PlayController::instance().CompleteLastWeaponFire(effectPos);
}

void LastWeapon::PayPendingStrike() {
    if (!strikePending_) return;
    // Read afresh, as the strike may be cut short before Start has set the position.
    effectPos = node().Find("EffectPosition").WorldPosition();
    AttackDamage();
}

void LastWeapon::End() {
    node().SetActive(false);
    // `image` is still null if End comes before Bind.
    if (image) image->SetLocalPosition(defaultPos);
}

void LastWeapon::OnAnimationEvent(const std::string& name) {
    if (name == "AttackMotion")
        AttackMotion();
    else if (name == "AttackDamage")
        AttackDamage();
    else if (name == "End")
        End();
}

void LastWeapon::Deserialize(const nlohmann::json& json, engine::LoadContext& context) {
    engine::Fields fields(json, context);
    fields.Read("idx", idx);
    fields.Done();
}

}  // namespace tarvolin
