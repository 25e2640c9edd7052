#include "game/play/WeaponBullet.h"

#include <span>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/components/Image.h"
#include "game/play/PlayController.h"
#include "game/play/PointGroup.h"
#include "game/play/SpriteFrames.h"

namespace tarvolin {

WeaponBullet::WeaponBullet(const WeaponBullet& other)
    : Behaviour(other),
      moveSpeed(other.moveSpeed),
      idx(other.idx),
      animationInterval(other.animationInterval),
      sprites(other.sprites) {}

void WeaponBullet::Awake() { Bind(); }

void WeaponBullet::Bind() {
    if (bound_) return;
    bulletTrans = &node().Find("ImageBullet");
    bulletImage = &bulletTrans->RequireComponent<engine::Image>();
    pathRoot = &node().Find("PathRoot");
    path.clear();
    for (const auto& group : pathRoot->children()) path.push_back(group.get());
    startPos = bulletTrans->WorldPosition();
    movePos.assign(path.size() + 1, engine::Vec3{});
    movePos[0] = startPos;
    bound_ = true;
}

void WeaponBullet::FireTween() {
    engine::Random& random = *runtime().random;
    for (size_t i = 0; i < path.size(); ++i)
        movePos[i + 1] = PointGroup::RandomPointOf(*path[i], random);
    // The image rests at movePos[0], where the tween starts by itself.
    std::span<const engine::Vec3> through(movePos.data() + 1, movePos.size() - 1);
    flight_ = engine::Tweens(*bulletTrans)
                  .Path(*bulletTrans, through, moveSpeed, engine::Ease::Linear)
                  .OnComplete([this] { OnComplete(); })
                  .id();
}

void WeaponBullet::OnComplete() {
    flight_ = {};
    engine::Handle<WeaponBullet> self(this);
    PlayController::instance().OnHeroBulletArrival(power, bulletTrans->WorldPosition());
    if (!self) return;  // a handler of the arrival replaced the weapon and its bullets
    node().SetActive(false);
    bulletTrans->SetWorldPosition(startPos);
}

bool WeaponBullet::inFlight() const {
    return flight_ && node().scene() && engine::Tweens(node()).IsRunning(flight_);
}

void WeaponBullet::Update(float dt) {
    SpriteFrames::Step(dt, animationInterval, sprites, time, currentSprite, *bulletImage);
}

void WeaponBullet::Deserialize(const nlohmann::json& json, engine::LoadContext& context) {
    engine::Fields fields(json, context);
    fields.Read("moveSpeed", moveSpeed);
    fields.Read("idx", idx);
    fields.Read("animationInterval", animationInterval);
    fields.Read("sprites", sprites);
    fields.Done();
}

}  // namespace tarvolin
