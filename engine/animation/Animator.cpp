/*
 * Plays keyframed states on the animator's node and its children, and delivers their timed events
 * to the components of the animator's own node. Play picks a clip from the controller, Resolve
 * binds its tracks to nodes, and Sample writes the pose; Advance moves the time on, samples, then
 * fires the events that the step passed. Hooks and handlers run inside these calls and may play,
 * stop or swap states, so Play and Stop raise serial_, and a step that finds another serial gives
 * up. The current clip belongs to the controller and is valid only while that lives.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorSystem.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

// A long frame can hold several loops of a short state; beyond this many their events are skipped.
constexpr int kMaxLoopsPerStep = 4;

// The key in force at `time` and the one after it, with the blend between them.
struct KeySpan {
    const AnimationClip::Key* a;
    const AnimationClip::Key* b;
    float u;
};

// Needs at least one key, sorted by time. Before the first key or from the last one on, that key
// holds with no blend. With keys at 1 s and 3 s, time 1.5 gives the pair with u = 0.25. Of two
// keys at the same time the later one wins once that time is reached, which makes a jump.
KeySpan Locate(const std::vector<AnimationClip::Key>& keys, float time) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationClip::Key& k) { return t < k.time; });
    if (it == keys.begin()) return {&keys.front(), &keys.front(), 0};
    if (it == keys.end()) return {&keys.back(), &keys.back(), 0};
    const auto& a = *(it - 1);
    const auto& b = *it;
    const float span = b.time - a.time;
    return {&a, &b, span > 0 ? (time - a.time) / span : 1};
}

Vec3 Blend(Vec3 a, Vec3 b, float u) { return a + (b - a) * u; }
Color Blend(Color a, Color b, float u) {
    return {Lerp(a.r, b.r, u), Lerp(a.g, b.g, u), Lerp(a.b, b.b, u), Lerp(a.a, b.a, u)};
}

}  // namespace

// Only the setup is copied. The playing state and its targets stay behind, since those targets are
// nodes under the original; the copy starts its default state when it is enabled.
Animator::Animator(const Animator& other)
    : Behaviour<Animator>(other),
      controller_(other.controller_),
      defaultState_(other.defaultState_) {}

// Stops first, because current_ points into the old controller. The checked clips are forgotten
// too: they are known by address, and a new controller's clip could land on an old one.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    Stop();
    checked_.clear();
    controller_ = std::move(controller);
}

const std::string& Animator::currentStateName() const {
    static const std::string kNone;
    return current_ ? current_->name : kNone;
}

void Animator::Play(std::string_view state) {
    // Raised even when the state is not found, so a step in progress notices that its state has
    // been replaced.
    ++serial_;
    const AnimationClip* clip = controller_ ? controller_->Find(state) : nullptr;
    if (!clip) {
        current_ = nullptr;
        targets_.clear();
        const std::string where = node().Path() + ": Animator: ";
        const std::string message =
            controller_ ? "no state \"" + std::string(state) + "\" in " + controller_->file()
                        : "no controller to play \"" + std::string(state) + "\"";
        if (node().scene()) node().scene()->ReportError(where + message);
        return;
    }
    current_ = clip;
    time_ = 0;
    finished_ = false;
    Resolve();
    // Shows the first pose at once instead of at the next Advance. Events at time 0 are not fired
    // here; the first Advance starts from 0 and includes them.
    Sample(0);
}

void Animator::Stop() {
    ++serial_;
    current_ = nullptr;
    targets_.clear();
    time_ = 0;
    finished_ = false;
}

void Animator::Resolve() {
    targets_.clear();
    // Targets run parallel to the clip's tracks, one per index. A track whose node is missing
    // keeps an empty target, which SampleTrack skips.
    targets_.resize(current_->tracks.size());
    for (size_t i = 0; i < current_->tracks.size(); ++i) {
        const auto& track = current_->tracks[i];
        Node* target = node().TryFindPath(track.path);
        std::string problem;
        if (!target) {
            problem = "no node \"" + track.path + "\"";
        } else {
            targets_[i].node = target;
            // Looked up once per play, so an Image or Text added later is not driven until the
            // state is played again.
            targets_[i].image = target->GetComponent<Image>();
            targets_[i].text = target->GetComponent<Text>();
            using P = AnimationClip::Property;
            if (track.property == P::Sprite && !targets_[i].image)
                problem = "a sprite track needs an Image on \"" + target->Path() + "\"";
            if (track.property == P::Color && !targets_[i].image && !targets_[i].text)
                problem = "a color track needs an Image or a Text on \"" + target->Path() + "\"";
        }
        // A state played over and over reports its broken tracks once, not on every play.
        const bool firstPlay =
            std::find(checked_.begin(), checked_.end(), current_) == checked_.end();
        if (!problem.empty() && firstPlay && node().scene())
            node().scene()->ReportError(node().Path() + ": Animator: state \"" + current_->name +
                                        "\" of " + controller_->file() + ", track " +
                                        std::to_string(i) + ": " + problem);
    }
    // Marked only after the loop, so that the first play reports every broken track and not just
    // the first.
    if (std::find(checked_.begin(), checked_.end(), current_) == checked_.end())
        checked_.push_back(current_);
}

void Animator::Sample(float time) {
    // A track that hides a node runs OnDisable code, which may play another state: stop then.
    const AnimationClip* clip = current_;
    const unsigned serial = serial_;
    // The serial is checked first: a hook that swapped the controller has freed `clip`.
    for (size_t i = 0; serial_ == serial && i < clip->tracks.size(); ++i)
        SampleTrack(clip->tracks[i], targets_[i], time);
}

void Animator::SampleTrack(const AnimationClip::Track& track, const Target& target, float time) {
    Node* node = target.node.get();
    // Empty when the path was not found, or when the node has died since the state began.
    if (!node) return;
    const KeySpan k = Locate(track.keys, time);
    using P = AnimationClip::Property;
    switch (track.property) {
        case P::Sprite:
            // Sprites cannot be blended: the earlier key's picture holds until the next key's
            // time. Active tracks step in the same way.
            if (Image* image = target.image.get()) image->SetSprite(k.a->sprite);
            break;
        case P::Position:
            node->SetLocalPosition(Blend(k.a->vector, k.b->vector, k.u));
            break;
        case P::Scale:
            node->SetLocalScale(Blend(k.a->vector, k.b->vector, k.u));
            break;
        case P::Color:
            // On a node with both, the Image takes the colour and the Text is left alone.
            if (Image* image = target.image.get())
                image->SetColor(Blend(k.a->color, k.b->color, k.u));
            else if (Text* text = target.text.get())
                text->SetColor(Blend(k.a->color, k.b->color, k.u));
            break;
        case P::Active:
            node->SetActive(k.a->active);
            break;
    }
}

void Animator::Advance(float dt) {
    // Written as !(dt > 0) so that a NaN step is refused along with zero and negative ones.
    if (!current_ || finished_ || !(dt > 0)) return;
    // Held for the whole step: an event handler may swap the controller away.
    const auto keep = controller_;
    const AnimationClip& clip = *current_;
    const unsigned serial = serial_;
    const float from = time_;
    const float to = time_ + dt;
    if (!clip.loop) {
        const bool ends = to >= clip.length;
        // Time and the finished flag are set before Sample, because a hook there may call Play,
        // whose fresh values must not be overwritten afterwards.
        time_ = ends ? clip.length : to;
        finished_ = ends;
        Sample(time_);
        // The end is included only on the finishing step. Otherwise an event exactly at `to` waits
        // for the next step, which starts there, and so fires once.
        FireEvents(from, time_, ends, serial);
        return;
    }
    if (to < clip.length) {
        time_ = to;
        Sample(time_);
        FireEvents(from, to, false, serial);
        return;
    }
    // With length 0.5, time 0.4 and dt 0.3, `to` is 0.7: one loop ends and the time becomes 0.2.
    // Events from 0.4 through 0.5 fire first, then those from 0 up to 0.2.
    const float loops = std::floor(to / clip.length);
    time_ = to - loops * clip.length;
    Sample(time_);
    if (!FireEvents(from, clip.length, true, serial)) return;
    // Whole loops in between. The pass above counts as the first, so six loops in one step fire
    // the events of four, then those of the part-loop below.
    for (int i = 1; i < std::min<float>(loops, kMaxLoopsPerStep); ++i)
        if (!FireEvents(0, clip.length, true, serial)) return;
    FireEvents(0, time_, false, serial);
}

// Fires the events between `from` and `to`, with `from` always included. Returns false when the
// step must be dropped: the state changed, or the animator died or was disabled.
bool Animator::FireEvents(float from, float to, bool inclusiveEnd, unsigned serial) {
    // A track's hook may have stopped the animator or played another state: this step is over.
    if (serial_ != serial) return false;
    Handle<Component> self(this);
    const AnimationClip& clip = *current_;
    for (const auto& event : clip.events) {
        // Relies on the events being sorted by time: earlier ones are skipped, and the first one
        // past the end stops the loop.
        if (event.time < from) continue;
        if (event.time > to || (event.time == to && !inclusiveEnd)) break;
        // The receivers are fixed before the first call, so a handler that adds or removes
        // components does not disturb this event; a node's few components fit on the stack.
        constexpr size_t kInline = 16;
        std::array<Handle<Component>, kInline> inlineReceivers;
        std::vector<Handle<Component>> manyReceivers;
        const auto& components = node().components();
        const bool many = components.size() > kInline;
        if (many) manyReceivers.assign(components.size(), {});
        Handle<Component>* receivers = many ? manyReceivers.data() : inlineReceivers.data();
        const size_t count = components.size();
        for (size_t i = 0; i < count; ++i) receivers[i] = components[i].get();
        for (size_t i = 0; i < count; ++i) {
            Component* c = receivers[i].get();
            // An earlier receiver may have destroyed this one.
            if (!c) continue;
            // An exception is reported and the remaining receivers still get the event.
            try {
                c->OnAnimationEvent(event.name);
            } catch (const std::exception& e) {
                scene().ReportError(node().Path() + ": animation event \"" + event.name +
                                    "\": " + e.what());
            }
            // The handle is tested first, since a handler may have destroyed this animator and
            // serial_ could then not be read.
            if (!self || serial_ != serial) return false;
        }
        if (!isActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::Deserialize(const nlohmann::json& fields, LoadContext& context) {
    Fields f(fields, context);
    std::string controllerPath;
    f.Read("controller", controllerPath);
    f.Read("state", defaultState_);
    f.Done();
    if (!controllerPath.empty()) {
        if (!context.resources) context.Fail("an Animator's controller needs the resources");
        try {
            controller_ = AnimatorController::Load(*context.resources, controllerPath);
        } catch (const ResourceError& e) {
            context.Fail(std::string("Animator controller: ") + e.what());
        }
    }
    // Catches a wrong state name while loading rather than when OnEnable plays it. A state given
    // without a controller fails as well.
    if (!defaultState_.empty() && (!controller_ || !controller_->Find(defaultState_)))
        context.Fail("Animator state \"" + defaultState_ + "\" is not in the controller \"" +
                     controllerPath + "\"");
}

void Animator::OnEnable() {
    scene().System<AnimatorSystem>().Add(*this);
    // Each enabling starts the default state from its beginning; without one, nothing plays until
    // Play is called.
    if (!defaultState_.empty()) Play(defaultState_);
}

}  // namespace engine
