#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/core/BigInteger.h"
#include "game/play/CurvedBullet.h"

namespace tarvolin {

class ImageColorRandomChanger;

// One hero bullet: the object stays where the template puts it, its image flies the curve from
// the muzzle, and the arrival pays the bullet's power (twice it on a critical hit) to the play
// controller.
class HeroBullet : public engine::Behaviour<HeroBullet>, public CurvedBullet {
public:
    static constexpr const char* kTypeName = "HeroBullet";

    HeroBullet() = default;
    HeroBullet(const HeroBullet& other) : Behaviour(other), CurvedBullet(other) {}

    void Awake() override;
    void Update(float dt) override { StepSprites(dt); }
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

    void Init(engine::Vec2 startPos);
    void FireTween();
    void OnComplete();

    bool critical = false;
    engine::Color defaultColor{};
    // power × 2, worked out by the weapon ahead of the flight; a critical arrival pays it.
    BigInteger criticalPower;

private:
    void Bind();
    // The colour flasher is kept on the image and switched on and off, so that pooled bullets
    // do not pile up removed components shot after shot.
    void StartColorChanger();
    void StopColorChanger();
};

}  // namespace tarvolin
