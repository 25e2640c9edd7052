#include "engine/animation/Tween.h"

#include <algorithm>

namespace engine {
namespace {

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
    ++t.generation;
    if (t.generation == 0) ++t.generation;  // 0 is the empty id
    t.live = true;
    t.madeInStep = stepCount_;
    t.node = &node;
    t.nodeAddress = &node;
    t.property = property;
    t.alongPath = false;
    t.ease = ease;
    t.duration = std::max(0.f, seconds);
    t.elapsed = 0;
    t.completion = nullptr;
    return TweenRef(this, TweenId{slot, t.generation});
}

TweenRef TweenRunner::Path(Node& node, std::span<const Vec3> points, float seconds, Ease ease) {
    TweenRef ref = Make(node, TweenProperty::Position, seconds, ease);
    Tween& t = tweens_[ref.id().slot];
    t.alongPath = true;
    t.from = node.WorldPosition();
    t.to = points.empty() ? t.from : points.back();
    t.path.Build(t.from, points);
    return ref;
}

TweenRef TweenRunner::Move(Node& node, Vec3 worldTarget, float seconds, Ease ease) {
    TweenRef ref = Make(node, TweenProperty::Position, seconds, ease);
    Tween& t = tweens_[ref.id().slot];
    t.from = node.WorldPosition();
    t.to = worldTarget;
    return ref;
}

TweenRef TweenRunner::Scale(Node& node, Vec3 localTarget, float seconds, Ease ease) {
    for (auto& t : tweens_)
        if (t.live && t.property == TweenProperty::Scale && t.nodeAddress == &node) Drop(t);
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

void TweenRunner::Drop(Tween& tween) {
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
    for (auto& t : tweens_)
        if (t.live && t.nodeAddress == &node) Drop(t);
}

void TweenRunner::KillUnder(const Node& root) {
    for (auto& t : tweens_) {
        if (!t.live) continue;
        // A destroyed node cannot be walked upwards any more; its handle already tells.
        const Node* node = t.node.get();
        if (!node || node->IsUnder(root)) Drop(t);
    }
}

bool TweenRunner::IsRunning(TweenId id) const { return Find(id) != nullptr; }

size_t TweenRunner::RunningCount() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.live; });
}

size_t TweenRunner::RunningCount(const Node& node) const {
    return std::count_if(tweens_.begin(), tweens_.end(),
                         [&](const Tween& t) { return t.live && t.nodeAddress == &node; });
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
    const float fraction =
        t.duration > 0 ? static_cast<float>(std::min(1.0, t.elapsed / t.duration)) : 1.f;
    Apply(t, *node, fraction);
    if (fraction < 1) return;
    // The slot is freed before the completion runs, which may start, kill or destroy anything.
    std::function<void()> done = std::move(t.completion);
    Drop(t);
    if (!done) return;
    try {
        done();
    } catch (const std::exception& e) {
        scene_.ReportError(std::string("tween completion: ") + e.what());
    }
}

void TweenRunner::Apply(Tween& t, Node& node, float fraction) {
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
