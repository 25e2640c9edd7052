/*
 * Changes the position or scale of scene nodes over time. Make claims a slot in tweens_, which is
 * reused through freeSlots_, and links it into its node's list; Move, Path and Scale then fill in
 * start and target. Step walks the slots, and Advance turns elapsed time into a fraction that
 * Apply shapes and writes to the node. Every ending goes through Drop, which unlinks and frees the
 * slot. A TweenRef holds only a slot and a generation beside its runner, so calls on a finished
 * tween find nothing and do nothing.
 */
#include "engine/animation/Tween.h"

#include <algorithm>

namespace engine {
namespace {

// The fraction may leave 0..1 on a Back curve, so the result can pass the target: from 2 to 4 at
// 1.1 gives 4.2.
Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

TweenRef& TweenRef::OnComplete(std::function<void()> done) {
    if (runner_) runner_->SetCompletion(id_, std::move(done));
    return *this;
}

TweenRef& TweenRef::SetEase(Ease ease) {
    if (runner_) runner_->SetEase(id_, ease);
    return *this;
}

void TweenRef::Kill() {
    if (runner_) runner_->Kill(id_);
}

bool TweenRef::IsRunning() const { return runner_ && runner_->IsRunning(id_); }

TweenRunner& Tweens(const Node& node) {
    if (!node.scene()) throw SceneError(node.Path() + ": a tween needs a node in a scene");
    return node.scene()->System<TweenRunner>();
}

TweenRef TweenRunner::Make(Node& node, TweenProperty property, float seconds, Ease ease) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(tweens_.size());
        tweens_.emplace_back();
    }
    Tween& t = tweens_[slot];
    // A new generation for each use of the slot makes ids of its former tweens stale: after slot 3
    // held generation 1, its next tween gets 2 and Find refuses the old id.
    ++t.generation;
    if (t.generation == 0) ++t.generation;  // 0 is the empty id
    t.live = true;
    t.madeInStep = stepCount_;
    t.node = &node;
    // Kept beside the handle because Unlink still needs the list's key once the handle no longer
    // yields the node.
    t.nodeAddress = &node;
    t.property = property;
    t.alongPath = false;
    t.ease = ease;
    t.duration = std::max(0.f, seconds);
    t.elapsed = 0;
    t.completion = nullptr;
    Link(slot);
    return TweenRef(this, TweenId{slot, t.generation});
}

TweenRef TweenRunner::Path(Node& node, std::span<const Vec3> points, float seconds, Ease ease) {
    TweenRef ref = Make(node, TweenProperty::Position, seconds, ease);
    Tween& t = tweens_[ref.id().slot];
    t.path.Build(node.WorldPosition(), points);
    FollowPath(t, node);
    return ref;
}

TweenRef TweenRunner::Path(Node& node, const CatmullRomPath& path, float seconds, Ease ease) {
    TweenRef ref = Make(node, TweenProperty::Position, seconds, ease);
    Tween& t = tweens_[ref.id().slot];
    t.path = path;  // the slot's storage is reused
    FollowPath(t, node);
    return ref;
}

void TweenRunner::FollowPath(Tween& t, const Node& node) {
    t.alongPath = true;
    t.from = node.WorldPosition();
    // Apply sets this value on the last step, so the node lands on the last knot itself; a path
    // without knots ends where it began.
    t.to = t.path.KnotCount() > 0 ? t.path.Knot(t.path.KnotCount() - 1) : t.from;
}

// Unlike Scale, this leaves running position tweens alone: two on one node both write it in each
// step, and the higher slot writes last.
TweenRef TweenRunner::Move(Node& node, Vec3 worldTarget, float seconds, Ease ease) {
    TweenRef ref = Make(node, TweenProperty::Position, seconds, ease);
    Tween& t = tweens_[ref.id().slot];
    t.from = node.WorldPosition();
    t.to = worldTarget;
    return ref;
}

TweenRef TweenRunner::Scale(Node& node, Vec3 localTarget, float seconds, Ease ease) {
    // collected_ is empty between calls, so it now holds just this node's tweens; filtering it
    // before the drop leaves the position tweens running.
    CollectOf(node, false);
    std::erase_if(collected_,
                  [this](uint32_t slot) { return tweens_[slot].property != TweenProperty::Scale; });
    DropCollected();
    TweenRef ref = Make(node, TweenProperty::Scale, seconds, ease);
    Tween& t = tweens_[ref.id().slot];
    t.from = node.localScale();
    t.to = localTarget;
    return ref;
}

TweenRunner::Tween* TweenRunner::Find(TweenId id) {
    if (!id || id.slot >= tweens_.size()) return nullptr;
    Tween& t = tweens_[id.slot];
    return t.live && t.generation == id.generation ? &t : nullptr;
}

const TweenRunner::Tween* TweenRunner::Find(TweenId id) const {
    return const_cast<TweenRunner*>(this)->Find(id);
}

// Puts the slot at the head of its node's list. If slot 2 was first and slot 5 is linked, 5 points
// on to 2, 2 points back to 5, and firstOfNode_ names 5.
void TweenRunner::Link(uint32_t slot) {
    Tween& t = tweens_[slot];
    const uint32_t first = firstOfNode_.Find(t.nodeAddress);
    t.previousOnNode = NodeIndex::kNone;
    t.nextOnNode = first;
    if (first != NodeIndex::kNone) tweens_[first].previousOnNode = slot;
    firstOfNode_.Set(t.nodeAddress, slot);
}

// A slot without a predecessor was the head, so the index moves on to the next slot, or loses the
// node's entry when none is left.
void TweenRunner::Unlink(uint32_t slot) {
    Tween& t = tweens_[slot];
    if (t.nextOnNode != NodeIndex::kNone) tweens_[t.nextOnNode].previousOnNode = t.previousOnNode;
    if (t.previousOnNode != NodeIndex::kNone)
        tweens_[t.previousOnNode].nextOnNode = t.nextOnNode;
    else if (t.nextOnNode != NodeIndex::kNone)
        firstOfNode_.Set(t.nodeAddress, t.nextOnNode);
    else
        firstOfNode_.Erase(t.nodeAddress);
    t.previousOnNode = t.nextOnNode = NodeIndex::kNone;
}

void TweenRunner::Drop(Tween& tween) {
    // Must come before nodeAddress is cleared, since Unlink uses it to find the node's entry.
    Unlink(static_cast<uint32_t>(&tween - tweens_.data()));
    tween.live = false;
    tween.node = {};
    tween.nodeAddress = nullptr;
    tween.completion = nullptr;
    freeSlots_.push_back(static_cast<uint32_t>(&tween - tweens_.data()));
}

void TweenRunner::Kill(TweenId id) {
    if (Tween* t = Find(id)) Drop(*t);
}

void TweenRunner::Kill(const Node& node) {
    CollectOf(node, false);
    DropCollected();
}

// Only gathers: dropping here would clear the nextOnNode link that the loop follows.
void TweenRunner::CollectOf(const Node& node, bool subtree) {
    for (uint32_t slot = firstOfNode_.Find(&node); slot != NodeIndex::kNone;
         slot = tweens_[slot].nextOnNode)
        collected_.push_back(slot);
    if (subtree)
        for (const auto& child : node.children()) CollectOf(*child, true);
}

void TweenRunner::DropCollected() {
    // In slot order, as a walk of every tween would drop them: the free list, and so the slots
    // that later tweens take and the order they step in, stays the same.
    std::sort(collected_.begin(), collected_.end());
    for (uint32_t slot : collected_) Drop(tweens_[slot]);
    collected_.clear();
}

// Walks the subtree, not every tween: a hidden bullet costs as much as its own few nodes.
void TweenRunner::KillUnder(const Node& root) {
    if (firstOfNode_.size() == 0) return;
    CollectOf(root, true);
    DropCollected();
}

bool TweenRunner::IsRunning(TweenId id) const { return Find(id) != nullptr; }

size_t TweenRunner::RunningCount() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.live; });
}

size_t TweenRunner::RunningCount(const Node& node) const {
    size_t count = 0;
    for (uint32_t slot = firstOfNode_.Find(&node); slot != NodeIndex::kNone;
         slot = tweens_[slot].nextOnNode)
        ++count;
    return count;
}

void TweenRunner::SetCompletion(TweenId id, std::function<void()> done) {
    if (Tween* t = Find(id)) t->completion = std::move(done);
}

void TweenRunner::SetEase(TweenId id, Ease ease) {
    if (Tween* t = Find(id)) t->ease = ease;
}

void TweenRunner::Step(float dt) {
    ++stepCount_;
    // Tweens added by a completion land in new slots or reused ones; either way they carry this
    // step's number and wait for the next one.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (t.live && t.madeInStep != stepCount_) Advance(i, dt);
    }
}

void TweenRunner::Advance(size_t slot, float dt) {
    Tween& t = tweens_[slot];
    Node* node = t.node.get();
    if (!node || !node->activeInHierarchy()) {
        Drop(t);
        return;
    }
    t.elapsed += dt;
    // With a duration of 0.5 and 0.4 elapsed this is 0.8; at 0.6 it is held to 1. A zero duration,
    // which Make also gives for negative seconds, finishes on the first step.
    const float fraction =
        t.duration > 0 ? static_cast<float>(std::min(1.0, t.elapsed / t.duration)) : 1.f;
    Apply(t, *node, fraction);
    if (fraction < 1) return;
    // The slot is freed before the completion runs, which may start, kill or destroy anything.
    std::function<void()> done = std::move(t.completion);
    Drop(t);
    if (!done) return;
    // An exception is reported to the scene and the walk goes on with the next slot.
    try {
        done();
    } catch (const std::exception& e) {
        scene_.ReportError(std::string("tween completion: ") + e.what());
    }
}

void TweenRunner::Apply(Tween& t, Node& node, float fraction) {
    // The target is set directly because computing from + (to - from) can round to a neighbouring
    // value.
    if (fraction >= 1) {
        if (t.property == TweenProperty::Scale)
            node.SetLocalScale(t.to);
        else
            node.SetWorldPosition(t.to);
        return;
    }
    const float eased = Evaluate(t.ease, fraction);
    if (t.property == TweenProperty::Scale) {
        node.SetLocalScale(Mix(t.from, t.to, eased));
    } else if (t.alongPath) {
        node.SetWorldPosition(t.path.At(eased));
    } else {
        node.SetWorldPosition(Mix(t.from, t.to, eased));
    }
}

}  // namespace engine
