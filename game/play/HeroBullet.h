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

class ImageColorRandomChanger;

// One hero bullet: the object stays where the template puts it, its "ImageBullet" flies along a
// Catmull-Rom curve through one random point of each point group under "PathRoot", and the
// arrival pays the bullet's power to the play controller.
class HeroBullet : public engine::Behaviour<HeroBullet> {
public:
    static constexpr const char* kTypeName = "HeroBullet";

    HeroBullet() = default;
    HeroBullet(const HeroBullet& other);  // authored settings only; parts are found again

    void Awake() override;
    void Update(float dt) override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

    void Init(engine::Vec2 startPos);
    void FireTween();
    void OnComplete();

    // True from FireTween until the flight ends (or the bullet is hidden or destroyed).
    bool inFlight() const;

    BigInteger power;
    float moveSpeed = 1.0f;
    int idx = 0;
    bool critical = false;
    float animationInterval = 0.1f;
    std::vector<std::string> sprites{2};
    engine::Node* bulletTrans = nullptr;
    engine::Image* bulletImage = nullptr;
    engine::Color defaultColor{};
    engine::Node* pathRoot = nullptr;
    engine::Vec3 startPos{};
    std::vector<engine::Vec3> movePos;
    std::vector<engine::Node*> path;
    int currentSprite = 0;
    float time = 0;
    // power × 2, worked out by the weapon ahead of the flight; a critical arrival pays it.
    BigInteger criticalPower;

private:
    void Bind();
    // The colour flasher is kept on the image and switched on and off, so that pooled bullets
    // do not pile up removed components shot after shot.
    void StartColorChanger();
    void StopColorChanger();

    bool bound_ = false;
    engine::TweenId flight_;
};

}  // namespace tarvolin
