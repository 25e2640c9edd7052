#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/animation/CatmullRomPath.h"
#include "engine/animation/Easing.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"
#include "engine/scene/NodeIndex.h"
#include "engine/scene/Scene.h"

namespace engine {

class TweenRunner;

// Names one tween; stays valid (and answers "not running") after the tween has ended.
struct TweenId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a tween
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(TweenId, TweenId) = default;
};

// What a tween animates.
enum class TweenProperty { Position, Scale };

// The value a tween call returns, to chain a completion or an easing onto the new tween.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(TweenRunner* runner, TweenId id) : runner_(runner), id_(id) {}

    TweenRef& OnComplete(std::function<void()> done);
    TweenRef& SetEase(Ease ease);
    void Kill();
    bool IsRunning() const;
    TweenId id() const { return id_; }

private:
    TweenRunner* runner_ = nullptr;
    TweenId id_;
};

// Runs the scene's tweens after the timed routines: position along a path or to a point (world
// space) and local scale. Elapsed time becomes a clamped 0..1 that the easing curve shapes; the
// last step lands on the target exactly and then calls the completion once. A tween is dropped,
// without its completion, when it is killed, replaced, or its node is deactivated or destroyed.
// A tween made during a step (from a completion) first moves on the next step. Start values are
// taken when the tween is made.
class TweenRunner : public SceneSystem {
public:
    static constexpr int kPhase = 200;
    explicit TweenRunner(Scene& scene) : scene_(scene) {}

    // Moves `node` along a Catmull-Rom curve from where it is now through `points`, ending at
    // the last of them.
    TweenRef Path(Node& node, std::span<const Vec3> points, float seconds,
                  Ease ease = Ease::Linear);
    TweenRef Path(Node& node, std::initializer_list<Vec3> points, float seconds,
                  Ease ease = Ease::Linear) {
        return Path(node, std::span<const Vec3>(points.begin(), points.size()), seconds, ease);
    }
    // Moves `node` along a curve already built from where the node is now, ending where it
    // ends: a caller that traced the curve first shares it instead of building it twice.
    TweenRef Path(Node& node, const CatmullRomPath& path, float seconds, Ease ease = Ease::Linear);
    TweenRef Move(Node& node, Vec3 worldTarget, float seconds, Ease ease = Ease::Linear);
    // Replaces a scale tween still running on the node.
    TweenRef Scale(Node& node, Vec3 localTarget, float seconds, Ease ease = Ease::Linear);

    void Kill(TweenId id);
    // Every tween of the node itself (not of its children); no completion runs.
    void Kill(const Node& node);
    bool IsRunning(TweenId id) const;
    size_t RunningCount() const;
    size_t RunningCount(const Node& node) const;

    void SetCompletion(TweenId id, std::function<void()> done);
    void SetEase(TweenId id, Ease ease);

    int Phase() const override { return kPhase; }
    void Step(float dt) override;
    void OnSubtreeDeactivated(Node& root) override { KillUnder(root); }
    void OnSubtreeDestroyed(Node& root) override { KillUnder(root); }

private:
    struct Tween {
        uint32_t generation = 0;
        bool live = false;
        uint64_t madeInStep = 0;
        Handle<Node> node;
        const Node* nodeAddress = nullptr;  // for the subtree checks, never dereferenced
        TweenProperty property = TweenProperty::Position;
        bool alongPath = false;
        Ease ease = Ease::Linear;
        float duration = 0;
        double elapsed = 0;  // double: thousands of small steps must still add up to the duration
        Vec3 from{}, to{};
        CatmullRomPath path;
        std::function<void()> completion;
        // The node's other live tweens, a list through their slots.
        uint32_t previousOnNode = NodeIndex::kNone, nextOnNode = NodeIndex::kNone;
    };

    TweenRef Make(Node& node, TweenProperty property, float seconds, Ease ease);
    Tween* Find(TweenId id);
    const Tween* Find(TweenId id) const;
    void Drop(Tween& tween);
    // Makes `t` move its node along its path, from where the node is to the path's last knot.
    void FollowPath(Tween& t, const Node& node);
    void Link(uint32_t slot);
    void Unlink(uint32_t slot);
    // Drops the tweens in `collected_`.
    void DropCollected();
    // Adds the slots of the live tweens of `node` (and of its subtree when `subtree`) to
    // `collected_`.
    void CollectOf(const Node& node, bool subtree);
    void KillUnder(const Node& root);
    void Advance(size_t slot, float dt);
    static void Apply(Tween& tween, Node& node, float t);

    Scene& scene_;
    // Slots, reused through the free list, walked by index: a completion may add tweens (the
    // vector may grow) or kill some (they are marked, never erased), and the walk stays valid.
    std::vector<Tween> tweens_;
    std::vector<uint32_t> freeSlots_;
    NodeIndex firstOfNode_;            // each node's first live tween
    std::vector<uint32_t> collected_;  // slots found by CollectOf, reused
    uint64_t stepCount_ = 0;
};

// The scene's tween runner: `Tweens(scene).Path(node, points, 0.5f).OnComplete(f)`.
inline TweenRunner& Tweens(Scene& scene) { return scene.System<TweenRunner>(); }
TweenRunner& Tweens(const Node& node);  // the runner of the node's scene

}  // namespace engine
