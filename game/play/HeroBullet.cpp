#include "game/play/HeroBullet.h"

#include <span>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/components/Image.h"
#include "game/play/ImageColorRandomChanger.h"
#include "game/play/PlayController.h"
#include "game/play/PointGroup.h"
#include "game/play/SpriteFrames.h"

namespace tarvolin {

HeroBullet::HeroBullet(const HeroBullet& other)
    : Behaviour(other),
      moveSpeed(other.moveSpeed),
      idx(other.idx),
      animationInterval(other.animationInterval),
      sprites(other.sprites) {}

void HeroBullet::Awake() { Bind(); }

void HeroBullet::Bind() {
    if (bound_) return;
    bulletTrans = &node().Find("ImageBullet");
    bulletImage = &bulletTrans->RequireComponent<engine::Image>();
    defaultColor = bulletImage->color();
    pathRoot = &node().Find("PathRoot");
    path.clear();
    for (const auto& group : pathRoot->children()) path.push_back(group.get());
    bound_ = true;
}

void HeroBullet::Init(engine::Vec2 start) {
    Bind();
    startPos = {start.x, start.y, 0};
    bulletTrans->SetWorldPosition(startPos);
    movePos.assign(path.size() + 1, engine::Vec3{});
    movePos[0] = startPos;
}

void HeroBullet::FireTween() {
    if (critical) {
        bulletTrans->SetLocalScale({1.8f, 1.8f, 1.8f});
        StartColorChanger();
    } else {
        bulletTrans->SetLocalScale({1, 1, 1});
    }
    engine::Random& random = *runtime().random;
    for (size_t i = 0; i < path.size(); ++i)
        movePos[i + 1] = PointGroup::RandomPointOf(*path[i], random);
    // The image rests at movePos[0], where the tween starts by itself; the curve goes on from
    // there.
    std::span<const engine::Vec3> through(movePos.data() + 1, movePos.size() - 1);
    flight_ = engine::Tweens(*bulletTrans)
                  .Path(*bulletTrans, through, moveSpeed, engine::Ease::Linear)
                  .OnComplete([this] { OnComplete(); })
                  .id();
}

void HeroBullet::OnComplete() {
    flight_ = {};
    const engine::Vec3 hit = bulletTrans->WorldPosition();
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
    bulletTrans->SetWorldPosition(startPos);
}

bool HeroBullet::inFlight() const {
    return flight_ && node().scene() && engine::Tweens(node()).IsRunning(flight_);
}

void HeroBullet::Update(float dt) {
    SpriteFrames::Step(dt, animationInterval, sprites, time, currentSprite, *bulletImage);
}

void HeroBullet::StartColorChanger() {
    auto* changer = bulletTrans->GetComponent<ImageColorRandomChanger>();
    if (!changer) changer = &bulletTrans->AddComponent<ImageColorRandomChanger>();
    changer->interval = 0.1f;
    changer->cTime = 0;
    changer->SetEnabled(true);
}

void HeroBullet::StopColorChanger() {
    if (auto* changer = bulletTrans->GetComponent<ImageColorRandomChanger>())
        changer->SetEnabled(false);
}

void HeroBullet::Deserialize(const nlohmann::json& json, engine::LoadContext& context) {
    engine::Fields fields(json, context);
    fields.Read("moveSpeed", moveSpeed);
    fields.Read("idx", idx);
    fields.Read("animationInterval", animationInterval);
    fields.Read("sprites", sprites);
    fields.Done();
}

}  // namespace tarvolin
