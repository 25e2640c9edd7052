#pragma once

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

namespace engine {

class Animator;

// Steps the scene's enabled animators once a frame, after the tweens. An animator joins when it
// is enabled and leaves at the end of the first step that finds it disabled or destroyed, so it
// never has to reach the system while the scene is being torn down. One enabled during a step
// first moves on the next step.
class AnimatorSystem : public SceneSystem {
public:
    static constexpr int kPhase = 300;
    explicit AnimatorSystem(Scene& scene) : scene_(scene) {}

    void Add(Animator& animator);
    size_t Count() const;

    int Phase() const override { return kPhase; }
    void Step(float dt) override;

private:
    Scene& scene_;
    std::vector<Handle<Animator>> animators_;
};

}  // namespace engine
