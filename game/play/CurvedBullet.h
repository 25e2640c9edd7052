#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/scene/Math.h"
#include "game/core/BigInteger.h"

namespace engine {
class Fields;
class Image;
class Node;
class Random;
}  // namespace engine

namespace tarvolin {

// What hero and support weapon bullets share: the parts under the bullet's object, the flight
// of its "ImageBullet" along a Catmull-Rom curve from where it rests through one random point of
// each point group under "PathRoot", and the flip-book of its sprites.
class CurvedBullet {
public:
    BigInteger power;
    float moveSpeed = 1.0f;
    int idx = 0;
    float animationInterval = 0.1f;
    std::vector<std::string> sprites{2};
    engine::Node* bulletTrans = nullptr;
    engine::Image* bulletImage = nullptr;
    engine::Node* pathRoot = nullptr;
    engine::Vec3 startPos{};
    std::vector<engine::Vec3> movePos;
    std::vector<engine::Node*> path;
    int currentSprite = 0;
    float time = 0;

protected:
    CurvedBullet() = default;
    CurvedBullet(const CurvedBullet& other);  // authored settings only; parts are found again
    CurvedBullet& operator=(const CurvedBullet&) = delete;
    ~CurvedBullet() = default;

    // Finds "ImageBullet" and the point groups under "PathRoot" of `self`, once.
    bool FindParts(engine::Node& self);
    // Picks the random points and starts the flight; `arrived` runs when it ends.
    void Fly(engine::Random& random, std::function<void()> arrived);
    void StepSprites(float dt);
    void ReadSettings(engine::Fields& fields);

private:
    bool found_ = false;
};

}  // namespace tarvolin
