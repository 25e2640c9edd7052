#pragma once

// Animator: plays named states of a clip file on its node and the node's descendants.
//
// Clip file format (assets/<controller>.json, e.g. "Anim/HeroCostume" ->
// assets/Anim/HeroCostume.json):
//
//   {
//     "states": {
//       "Fire0": {
//         "length": 0.3,                 seconds, above 0
//         "loop": false,                 optional, default false
//         "tracks": [                    optional
//           { "path": "Body",            optional child path "A/B" from the animator's node;
//                                        "" or "." (or none) is the node itself
//             "property": "sprite",      "sprite" (Image), "position" (local), "scale" (local),
//                                        "color" (Image, else Text), "active"
//             "keys": [ { "time": 0,   "value": "HeroWeapon/0_1" },
//                       { "time": 0.1, "value": "HeroWeapon/0_0" } ] }
//         ],
//         "events": [ { "time": 0.1, "name": "OnFire" } ]    optional
//       }
//     }
//   }
//
// Values: sprite a resource path; position and scale [x, y] or [x, y, z] (a two-part scale keeps
// z at 1); color "#RRGGBB", "#RRGGBBAA" or [r, g, b, a]; active true or false. Keys are in time
// order within 0..length. Sprite and active hold each key until the next; position, scale and
// colour blend linearly between keys; before the first key the first one applies, after the last
// the last one. A malformed file stops loading with the file and the JSON path of the bad value.
//
// Playback: Play(name) (re)starts a state at time 0 and applies its first pose at once. The
// scene's AnimatorSystem steps every enabled animator once a frame, after the tweens: time moves
// by the frame's dt, the pose is applied, then each event whose time was reached during the step
// calls OnAnimationEvent(name) on every component of the animator's node. A looping state wraps;
// any other state stops on its last pose, firing events at its very end as well.
//
// Authored fields: "controller" (resource path of the clip file), "state" (optional; played
// whenever the animator is enabled).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class Image;
class Text;

class Animator : public Behaviour<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";

    Animator() = default;
    Animator(const Animator& other);  // settings only; the copy plays nothing until told

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    const std::string& defaultState() const { return defaultState_; }
    void SetDefaultState(std::string state) { defaultState_ = std::move(state); }

    // An unknown state is reported (mid-frame errors never stop the game) and plays nothing.
    void Play(std::string_view state);
    void Stop();
    // The state playing, or null; a finished one-shot state stays current on its last pose.
    const AnimationClip* current() const { return current_; }
    const std::string& currentStateName() const;
    float stateTime() const { return time_; }
    bool finished() const { return finished_; }

    // Called by the AnimatorSystem.
    void Advance(float dt);

    void Deserialize(const nlohmann::json& fields, LoadContext& context) override;
    void OnEnable() override;

private:
    struct Target {
        Handle<Node> node;
        Handle<Image> image;
        Handle<Text> text;
    };

    void Resolve();
    void Sample(float time);
    void SampleTrack(const AnimationClip::Track& track, const Target& target, float time);
    // False when an event handler replaced the state, stopped or removed the animator.
    bool FireEvents(float from, float to, bool inclusiveEnd, unsigned serial);

    std::shared_ptr<const AnimatorController> controller_;
    std::string defaultState_;
    const AnimationClip* current_ = nullptr;
    std::vector<Target> targets_;  // one per track of the current state
    std::vector<const AnimationClip*>
        checked_;  // states whose tracks were checked and any fault reported
    float time_ = 0;
    bool finished_ = false;
    unsigned serial_ = 0;  // counts Play and Stop calls
};

}  // namespace engine
