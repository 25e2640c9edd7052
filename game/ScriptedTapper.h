#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Node;
}

namespace tarvolin {

// Plays without a person, for demos and end-to-end tests: taps the middle of the play field at
// a steady rate, each tap a press and a release in the same frame. While the first-run guide is
// open it presses the guide's buttons instead, as a new player would, so a run on a fresh data
// folder reaches the field.
class ScriptedTapper : public engine::Behaviour<ScriptedTapper> {
public:
    static constexpr const char* kTypeName = "ScriptedTapper";
    explicit ScriptedTapper(float tapsPerSecond = 0) : tapsPerSecond_(tapsPerSecond) {}

    void Update(float dt) override;

private:
    engine::Vec2 NextTapPosition() const;

    float tapsPerSecond_;
    double due_ = 0;
    long taps_ = 0;
};

}  // namespace tarvolin
