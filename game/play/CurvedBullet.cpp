/*
 * Carries a bullet's image along a curve and steps its sprites meanwhile. FindParts must come
 * before Fly, since it collects the point groups and sizes the list of curve points that Fly fills
 * anew for each flight.
 */
#include "game/play/CurvedBullet.h"

#include <span>

#include "engine/components/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/play/PointGroup.h"
#include "game/play/SpriteFrames.h"

namespace tarvolin {

// `found_` stays false in the copy, so its own FindParts looks under its own node and not at the
// source's parts.
CurvedBullet::CurvedBullet(const CurvedBullet& other)
    : moveSpeed(other.moveSpeed),
      idx(other.idx),
      animationInterval(other.animationInterval),
      sprites(other.sprites) {}

// Returns true only on the call that did the search, so a caller can hang its own one-time setup
// on it.
bool CurvedBullet::FindParts(engine::Node& self) {
    if (found_) return false;
    bulletTrans = &self.Find("ImageBullet");
    bulletImage = &bulletTrans->RequireComponent<engine::Image>();
    pathRoot = &self.Find("PathRoot");
    path.clear();
    for (const auto& group : pathRoot->children()) path.push_back(group.get());
    // One slot more than there are groups: three groups give four slots, slot 0 being the starting
    // point.
    movePos.assign(path.size() + 1, engine::Vec3{});
    found_ = true;
    return true;
}

void CurvedBullet::Fly(engine::Random& random, std::function<void()> arrived) {
    for (size_t i = 0; i < path.size(); ++i)
        movePos[i + 1] = PointGroup::RandomPointOf(*path[i], random);
    // The image rests at movePos[0], where the tween starts by itself; the curve goes on from
    // there.
    std::span<const engine::Vec3> through(movePos.data() + 1, movePos.size() - 1);
    engine::Tweens(*bulletTrans)
        .Path(*bulletTrans, through, moveSpeed, engine::Ease::Linear)
        .OnComplete(std::move(arrived));
}

void CurvedBullet::StepSprites(float dt) {
    SpriteFrames::Step(dt, animationInterval, sprites, time, currentSprite, *bulletImage);
}

void CurvedBullet::ReadSettings(engine::Fields& fields) {
    fields.Read("moveSpeed", moveSpeed);
    fields.Read("idx", idx);
    fields.Read("animationInterval", animationInterval);
    fields.Read("sprites", sprites);
}

}  // namespace tarvolin
