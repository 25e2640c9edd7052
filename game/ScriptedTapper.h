#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/GameApp.h"

namespace engine {
class Node;
}

namespace tarvolin {

// Plays without a person, for demos and end-to-end tests: taps the middle of the play field at
// a steady rate, each tap a press and a release in the same frame. While the first-run guide is
// open it presses the guide's buttons instead, as a new player would, so a run on a fresh data
// folder reaches the field. Scripted presses go, at their frames, to the centre of the controls
// they name, through the same hit test as a finger: a control that is hidden or covered does
// not get them.
class ScriptedTapper : public engine::Behaviour<ScriptedTapper> {
public:
    static constexpr const char* kTypeName = "ScriptedTapper";
    explicit ScriptedTapper(float tapsPerSecond = 0, std::vector<ScriptedPress> presses = {})
        : tapsPerSecond_(tapsPerSecond), presses_(std::move(presses)) {}

    void Update(float dt) override;

private:
    engine::Vec2 NextTapPosition() const;
    void Press(const ScriptedPress& press);

    float tapsPerSecond_;
    std::vector<ScriptedPress> presses_;
    double due_ = 0;
    long taps_ = 0;
};

}  // namespace tarvolin
