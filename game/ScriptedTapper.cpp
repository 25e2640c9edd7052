#include "game/ScriptedTapper.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/backend/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace tarvolin {
namespace {

// The guide's buttons, in the order a page shows them.
constexpr std::array<const char*, 2> kGuideButtons = {"ButtonTouch", "ButtonNext"};

// Depth-first search that tests a node before its children. An inactive node ends the search of
// its whole branch, so a match is active itself and so are its ancestors.
engine::Node* FindShown(engine::Node& node, const char* name) {
    if (!node.activeInHierarchy()) return nullptr;
    if (node.name() == name) return &node;
    for (const auto& child : node.children())
        if (engine::Node* found = FindShown(*child, name)) return found;
    return nullptr;
}

}  // namespace

engine::Vec2 ScriptedTapper::NextTapPosition() const {
    engine::Scene& scene = *node().scene();
    engine::Node* canvas = scene.root().TryFind("MainCanvas");
    if (engine::Node* guide = canvas ? canvas->TryFind("TutorialView") : nullptr;
        guide && guide->activeInHierarchy()) {
        // The last button shown is the one that moves the guide on.
        engine::Node* button = nullptr;
        // The loop does not stop at the first match: with both buttons shown, ButtonNext wins.
        // With neither shown, the tap falls through to the field.
        for (const char* name : kGuideButtons)
            if (engine::Node* shown = FindShown(*guide, name)) button = shown;
        if (button) return scene.WorldToScreen(button->WorldRect().Center());
    }
    // Alternate fingers a little around the field's centre, as a real thumb would.
    return runtime().referenceSize * 0.5f +
           engine::Vec2{static_cast<float>(taps_ % 3 - 1) * 40.0f, 60.0f};
}

void ScriptedTapper::Press(const ScriptedPress& press) {
    engine::Scene& scene = *node().scene();
    engine::Node* canvas = scene.root().TryFind("MainCanvas");
    engine::Node* at = canvas ? canvas->TryFindPath(press.path) : nullptr;
    // A scripted press that cannot be made fails the run: its script no longer plays the game.
    const std::string flag = "--press " + std::to_string(press.frame) + ":" + press.path;
    if (!at) {
        runtime().Stop(flag + ": there is no such control");
        return;
    }
    if (!at->activeInHierarchy()) {
        runtime().Stop(flag + ": the control is not shown at that frame");
        return;
    }
    const engine::Vec2 where = scene.WorldToScreen(at->WorldRect().Center());
    runtime().input.PushPointer({engine::PointerEvent::Type::Down, 2, where});
    runtime().input.PushPointer({engine::PointerEvent::Type::Up, 2, where});
}

void ScriptedTapper::Update(float dt) {
    for (const ScriptedPress& press : presses_)
        if (press.frame == runtime().time.frameCount) Press(press);
    // Fractions of a tap carry over between frames: at 10 taps a second and a dt of 0.25, due_
    // reaches 2.5, two taps go out and 0.5 stays.
    due_ += static_cast<double>(tapsPerSecond_) * dt;
    engine::Input& input = runtime().input;
    while (due_ >= 1.0) {
        due_ -= 1.0;
        const engine::Vec2 at = NextTapPosition();
        input.PushPointer({engine::PointerEvent::Type::Down, 1, at});
        input.PushPointer({engine::PointerEvent::Type::Up, 1, at});
        ++taps_;
    }
}

}  // namespace tarvolin
