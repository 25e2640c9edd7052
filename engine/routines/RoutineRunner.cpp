#include "engine/routines/RoutineRunner.h"

#include <algorithm>

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void RoutineRunner::Start(Component& owner, Routine routine) {
    if (routine.done()) {
        if (auto error = routine.error()) std::rethrow_exception(error);
        return;
    }
    std::unique_ptr<Entry> entry;
    if (!spare_.empty()) {
        entry = std::move(spare_.back());
        spare_.pop_back();
        entry->cancelled = false;
    } else {
        entry = std::make_unique<Entry>();
    }
    entry->owner = &owner;
    entry->ownerNode = &owner.node();
    entry->routine = std::move(routine);
    if (!owner.node().activeInHierarchy()) {  // an inactive owner runs no routines
        Recycle(std::move(entry));
        return;
    }
    Arm(*entry);
    entries_.push_back(std::move(entry));
}

void RoutineRunner::Arm(Entry& entry) {
    auto& p = entry.routine.promise();
    const Time& time = scene_.runtime().time;
    p.wait.kind = p.requested;
    switch (p.requested) {
        case RoutineWait::Kind::Seconds:
            p.wait.seconds = time.time + p.requestSeconds;
            break;
        case RoutineWait::Kind::Frames:
            p.wait.frames = time.frameCount + std::max(1L, p.requestFrames);
            break;
        case RoutineWait::Kind::EndOfFrame:
            p.wait.frames = time.frameCount + (inEndOfFrame_ ? 1 : 0);
            break;
        default:
            break;
    }
    p.requested = RoutineWait::Kind::None;
}

bool RoutineRunner::Ready(const Entry& entry, bool endOfFrame) const {
    const auto& w = entry.routine.promise().wait;
    const Time& time = scene_.runtime().time;
    switch (w.kind) {
        case RoutineWait::Kind::Seconds:
            return !endOfFrame && time.time + kTimeEpsilon >= w.seconds;
        case RoutineWait::Kind::Frames:
            return !endOfFrame && time.frameCount >= w.frames;
        case RoutineWait::Kind::EndOfFrame:
            return endOfFrame && time.frameCount >= w.frames;
        case RoutineWait::Kind::Until:
            return !endOfFrame && w.until && w.until();
        default:
            return false;
    }
}

void RoutineRunner::Resume(Entry& entry) {
    ++running_;
    entry.routine.Resume();
    --running_;
    if (entry.routine.done()) {
        entry.cancelled = true;
        if (auto error = entry.routine.promise().error) {
            entry.routine.promise().error = nullptr;
            std::rethrow_exception(error);
        }
        return;
    }
    Arm(entry);
}

void RoutineRunner::Guarded(Entry& entry, bool endOfFrame) {
    if (entry.cancelled) return;
    if (!entry.owner || !entry.ownerNode->activeInHierarchy()) {
        entry.cancelled = true;
        return;
    }
    // A wait condition is the routine's own code: what it throws ends that routine only.
    try {
        if (Ready(entry, endOfFrame)) Resume(entry);
    } catch (const std::exception& error) {
        entry.cancelled = true;
        scene_.ReportError(std::string("routine of ") + entry.ownerNode->Path() + ": " + error.what());
    } catch (...) {
        entry.cancelled = true;
        scene_.ReportError("routine of " + entry.ownerNode->Path() + ": an unknown exception");
    }
}

void RoutineRunner::Walk(bool endOfFrame) {
    // Held for the whole walk, so a condition that stops routines frees nothing under it.
    ++running_;
    const size_t count = entries_.size();  // routines started now wait for their own time
    for (size_t i = 0; i < count; ++i) Guarded(*entries_[i], endOfFrame);
    --running_;
    Compact();
}

void RoutineRunner::Step(float) { Walk(false); }

void RoutineRunner::EndOfFrame() {
    inEndOfFrame_ = true;
    Walk(true);
    inEndOfFrame_ = false;
}

void RoutineRunner::StopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e->owner.get() == &owner) e->cancelled = true;
    Compact();
}

void RoutineRunner::CancelUnder(const Node& root) {
    bool cancelled = false;
    for (auto& e : entries_) {
        if (!e->cancelled && e->ownerNode && e->ownerNode->IsUnder(root)) {
            e->cancelled = true;
            cancelled = true;
        }
    }
    // Most hidden parts run no routine: then there is nothing to take out.
    if (cancelled) Compact();
}

void RoutineRunner::Compact() {
    if (running_ > 0) return;  // never free a coroutine frame that is executing
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->cancelled)
            finished_.push_back(std::move(entries_[i]));
        else
            entries_[kept++] = std::move(entries_[i]);
    }
    entries_.resize(kept);
    // Frames are freed only once the list is whole again: a routine's locals may start another
    // routine as they are destroyed.
    for (auto& entry : finished_) Recycle(std::move(entry));
    finished_.clear();
}

void RoutineRunner::Recycle(std::unique_ptr<Entry> entry) {
    // The frame goes back to its pool now; the entry waits for the next routine.
    entry->routine.Reset();
    entry->owner = {};
    entry->ownerNode = nullptr;
    entry->cancelled = true;
    spare_.push_back(std::move(entry));
}

size_t RoutineRunner::ActiveCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->cancelled; });
}

}  // namespace engine
