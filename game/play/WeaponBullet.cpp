/*
 * Binds a bullet to its image, flies it, reports its power and position on arrival, then hides it
 * and puts the image back at the resting place Bind stored.
 */
#include "game/play/WeaponBullet.h"

#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "game/play/PlayController.h"

namespace tarvolin {

void WeaponBullet::Bind() {
    if (!FindParts(node())) return;
    startPos = bulletTrans->WorldPosition();
    movePos[0] = startPos;
}

void WeaponBullet::FireTween() { Fly(*runtime().random, [this] { OnComplete(); }); }

void WeaponBullet::OnComplete() {
    // Taken before the arrival call: afterwards no member may be read to learn whether this object
    // survived.
    engine::Handle<WeaponBullet> self(this);
    PlayController::instance().OnHeroBulletArrival(power, bulletTrans->WorldPosition());
    if (!self) return;  // a handler of the arrival replaced the weapon and its bullets
    node().SetActive(false);
    bulletTrans->SetWorldPosition(startPos);
}

void WeaponBullet::Deserialize(const nlohmann::json& json, engine::LoadContext& context) {
    engine::Fields fields(json, context);
    ReadSettings(fields);
    fields.Done();
}

}  // namespace tarvolin
