/*
 * Flies one pooled bullet from the muzzle and pays its power on arrival. Init sets the starting
 * point once, then each shot runs FireTween and ends in OnComplete, which hides the node so that
 * the pool can hand it out again.
 */
#include "game/play/HeroBullet.h"

#include "engine/components/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "game/play/ImageColorRandomChanger.h"
#include "game/play/PlayController.h"

namespace tarvolin {

void HeroBullet::Awake() { Bind(); }

// Awake and Init both call this, and whichever comes first does the work. The colour is read only
// then, before any flashing has changed it.
void HeroBullet::Bind() {
    if (FindParts(node())) defaultColor = bulletImage->color();
}

void HeroBullet::Init(engine::Vec2 start) {
    Bind();
    startPos = {start.x, start.y, 0};
    bulletTrans->SetWorldPosition(startPos);
    movePos[0] = startPos;
}

void HeroBullet::FireTween() {
    if (critical) {
        bulletTrans->SetLocalScale({1.8f, 1.8f, 1.8f});
        StartColorChanger();
    } else {
        bulletTrans->SetLocalScale({1, 1, 1});
    }
    Fly(*runtime().random, [this] { OnComplete(); });
}

void HeroBullet::OnComplete() {
    const engine::Vec3 hit = bulletTrans->WorldPosition();
    // Taken before the payment, so that it can tell afterwards whether this bullet still exists;
    // no member may be touched before that check.
    engine::Handle<HeroBullet> self(this);
    if (critical) {
        // Doubled after the division, as the weapon worked it out for this shot.
        PlayController::instance().OnHeroBulletArrival(criticalPower, hit);
        if (!self) return;  // a handler of the arrival replaced the weapon and its bullets
        StopColorChanger();
        bulletImage->SetColor(defaultColor);
    } else {
        PlayController::instance().OnHeroBulletArrival(power, hit);
        if (!self) return;
    }
    node().SetActive(false);
    // A reused bullet is not given to Init again, so the image must go back to the muzzle here for
    // the next flight to start there.
    bulletTrans->SetWorldPosition(startPos);
}

void HeroBullet::StartColorChanger() {
    auto* changer = bulletTrans->GetComponent<ImageColorRandomChanger>();
    if (!changer) changer = &bulletTrans->AddComponent<ImageColorRandomChanger>();
    changer->interval = 0.1f;
    // A reused changer may hold time left from its last flight; from zero, the first random colour
    // comes a full interval into this one.
    changer->cTime = 0;
    changer->SetEnabled(true);
}

void HeroBullet::StopColorChanger() {
    if (auto* changer = bulletTrans->GetComponent<ImageColorRandomChanger>())
        changer->SetEnabled(false);
}

void HeroBullet::Deserialize(const nlohmann::json& json, engine::LoadContext& context) {
    engine::Fields fields(json, context);
    ReadSettings(fields);
    fields.Done();
}

}  // namespace tarvolin
