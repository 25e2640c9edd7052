#include "engine/scene/Scene.h"

#include <array>
#include <cmath>
#include <iostream>
#include <typeinfo>

#include "engine/backend/Renderer.h"
#include "engine/components/RectMask.h"

namespace engine {

Scene::Scene(Runtime& runtime) : runtime_(runtime), root_(std::make_unique<Node>("Scene")) {
    root_->scene_ = this;
    root_->activeInHierarchy_ = true;
    previousActive_ = active_;
    active_ = this;
}

Scene::~Scene() {
    // Routines and tweens go first, so nothing resumes into a tree being torn down.
    orderedSystems_.clear();
    systems_.clear();
    while (!root_->children_.empty()) DestroyTree(*root_->children_.back());
    graveyard_.clear();
    // Scenes need not end in the order they were made: unlink this one wherever it is.
    if (active_ == this) active_ = previousActive_;
    for (Scene* s = active_; s; s = s->previousActive_)
        if (s->previousActive_ == this) s->previousActive_ = previousActive_;
}

Node& Scene::Add(std::unique_ptr<Node> node, Node* parent) {
    return (parent ? parent : root_.get())->AddChild(std::move(node));
}

Node& Scene::Instantiate(const Node& original, Node* parent) {
    return Add(original.Clone(), parent);
}

void Scene::Destroy(Node& node) {
    if (!node.destroyed_) destroyQueue_.emplace_back(&node);
}

void Scene::DestroyImmediate(Node& node) {
    if (node.destroyed_ || &node == root_.get()) return;
    DestroyTree(node);
}

void Scene::DestroyTree(Node& node) {
    TreeChanged();
    // Parts destroyed here may never have been switched off one by one.
    updateSweep_ = true;
    updateListDirty_ = true;
    if (node.activeInHierarchy_) {
        node.UpdateActiveInHierarchy(false, true);  // OnDisable, children first
        node.activeInHierarchy_ = false;
    }
    for (auto* system : orderedSystems_) system->OnSubtreeDestroyed(node);
    // OnDestroy children first (last to first), then the node's own components.
    std::function<void(Node&)> destroyAll = [&](Node& n) {
        n.destroyed_ = true;
        for (size_t i = n.children_.size(); i-- > 0;) {
            Node* child = n.children_[i].get();
            destroyAll(*child);
            // An OnDestroy removed siblings: walk again; the ones done are done.
            if (i >= n.children_.size() || n.children_[i].get() != child) i = n.children_.size();
        }
        for (size_t i = n.components_.size(); i-- > 0;) {
            Component& c = *n.components_[i];
            CallOnDestroy(c);
            c.removed_ = true;
            c.life_.EndLife();
        }
        n.life_.EndLife();
    };
    destroyAll(node);
    if (auto detached = node.DetachFromParent()) graveyard_.push_back(std::move(detached));
}

void Scene::NotifyActivated(Component& c) {
    if (c.removed_) return;
    TreeChanged();  // shown, switched on or added
    CallAwake(c);
    if (c.enabled_ && c.isActiveAndEnabled()) CallOnEnable(c);
}

void Scene::CallAwake(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.Awake();
}

void Scene::CallOnEnable(Component& c) {
    if (c.enabledCalled_ || c.removed_) return;
    TreeChanged();
    c.enabledCalled_ = true;
    if (c.started_) JoinUpdates(c);
    c.OnEnable();
    if (!c.started_) pendingStart_.emplace_back(&c);
}

void Scene::CallOnDisable(Component& c) {
    TreeChanged();  // hidden, switched off or removed, even if it never was enabled
    if (!c.enabledCalled_) return;
    MayLeaveUpdates(c);
    c.enabledCalled_ = false;
    // A drag handler that is hidden, switched off or destroyed gets nothing more of its drag,
    // even if it is shown again before the finger lifts.
    for (auto& press : presses_)
        if (press.drag.get() == &c) press.drag = {};
    // Hiding and destroying always finish: a failing hook is reported, the walk goes on.
    try {
        c.OnDisable();
    } catch (const std::exception& e) {
        ReportError(c.node().Path() + ": " + c.TypeName() + ".OnDisable: " + e.what());
    }
}

void Scene::CallOnDestroy(Component& c) {
    if (!c.awoken_ || c.destroyCalled_ || c.removed_) return;
    c.destroyCalled_ = true;
    try {
        c.OnDestroy();
    } catch (const std::exception& e) {
        ReportError(c.node().Path() + ": " + c.TypeName() + ".OnDestroy: " + e.what());
    }
}

void Scene::NotifySubtreeDeactivated(Node& root) {
    for (auto* system : orderedSystems_) system->OnSubtreeDeactivated(root);
}

void Scene::SortSystems() {
    orderedSystems_.clear();
    for (auto& [type, system] : systems_) orderedSystems_.push_back(system.get());
    std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                     [](auto* a, auto* b) { return a->Phase() < b->Phase(); });
}

void Scene::ReportError(const std::string& message) const {
    if (runtime_.onError)
        runtime_.onError(message);
    else
        std::cerr << "error: " << message << "\n";
}

void Scene::Step(float dt) {
    Time& time = runtime_.time;
    time.deltaTime = dt;
    time.time += dt;
    ++time.frameCount;
    RunPendingStarts();
    DispatchInput();
    RunUpdates(dt);
    for (size_t i = 0; i < orderedSystems_.size(); ++i) {
        SceneSystem* system = orderedSystems_[i];
        try {
            system->Step(dt);
        } catch (const std::exception& e) {
            ReportError(e.what());
        }
        // A system made during the step re-sorts the list: go on after the one that just ran.
        i = static_cast<size_t>(std::find(orderedSystems_.begin(), orderedSystems_.end(), system) -
                                orderedSystems_.begin());
    }
}

void Scene::StartClockAt(double seconds, int framesPerSecond) {
    runtime_.time.time = seconds;
    runtime_.time.frameCount = std::lround(seconds * framesPerSecond);
}

void Scene::RunPendingStarts() {
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        TreeChanged();
        JoinUpdates(*c);
        try {
            c->Start();
        } catch (const std::exception& e) {
            ReportError(c->node().Path() + ": " + c->TypeName() + ".Start: " + e.what());
        }
    }
    pendingStart_.clear();
}

// Runs the updates of the parts listed when the frame's updates began: a part that joins during
// them waits for the next frame, one that leaves is skipped from then on.
void Scene::RunUpdates(float dt) {
    if (updateListDirty_) RefreshUpdateList();
    const size_t listed = updateList_.size();
    for (size_t i = 0; i < listed; ++i) {
        Component* c = updateList_[i].part.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            c->Update(dt);
        } catch (const std::exception& e) {
            ReportError(c->node().Path() + ": " + c->TypeName() + ".Update: " + e.what());
        }
    }
}

void Scene::JoinUpdates(Component& c) {
    if (!c.HasUpdate()) return;  // nothing to call each frame
    updateListDirty_ = true;
    if (c.updateListed_) return;
    c.updateListed_ = true;
    updateJoins_.push_back({&c, c.updateEntry_});
}

void Scene::MayLeaveUpdates(const Component& c) {
    updateListDirty_ = true;
    if (c.updateIndex_ != UINT32_MAX) updateLeaves_.push_back(c.updateIndex_);
}

void Scene::NotifyLeaving(Node&) {
    TreeChanged();
    updateSweep_ = true;
    updateListDirty_ = true;
}

void Scene::NotifyAttached(Node& node, bool moved) {
    TreeChanged();
    if (moved) RepositionUpdates(node);
}

// The listed parts of a moved subtree get a new entry, placed from where they are now.
void Scene::RepositionUpdates(Node& n) {
    for (auto& c : n.components_) {
        if (!c->updateListed_) continue;
        MayLeaveUpdates(*c);  // the entry at the old place goes
        updateJoins_.push_back({c.get(), ++c->updateEntry_});
    }
    for (auto& child : n.children_) RepositionUpdates(*child);
}

void Scene::RefreshUpdateList() {
    updateListDirty_ = false;
    // Many parts at once (a screen loaded): one walk of the tree costs less than the inserts.
    if (updateJoins_.size() > 16 + updateList_.size() / 4) {
        RebuildUpdateList();
        return;
    }
    // An entry stays while its part is alive, updates, and the entry is its current one.
    const auto stays = [this](const UpdateEntry& entry) {
        Component* c = entry.part.get();
        if (!c || entry.generation != c->updateEntry_) return false;
        if (Updates(*c)) return true;
        c->updateListed_ = false;
        c->updateIndex_ = UINT32_MAX;
        return false;
    };
    // Only the entries of parts that may have left can go: every other part still updates.
    size_t first = updateList_.size();
    if (updateSweep_) {
        first = 0;
        std::erase_if(updateList_, [&](const UpdateEntry& entry) { return !stays(entry); });
    } else if (!updateLeaves_.empty()) {
        std::sort(updateLeaves_.begin(), updateLeaves_.end());
        size_t kept = updateLeaves_.front();
        for (size_t i = kept, next = 0; i < updateList_.size(); ++i) {
            while (next < updateLeaves_.size() && updateLeaves_[next] < i) ++next;
            const bool looked = next < updateLeaves_.size() && updateLeaves_[next] == i;
            if (looked && !stays(updateList_[i])) continue;
            if (kept != i) updateList_[kept] = std::move(updateList_[i]);
            ++kept;
        }
        if (kept < updateList_.size()) {
            first = updateLeaves_.front();
            updateList_.erase(updateList_.begin() + static_cast<std::ptrdiff_t>(kept),
                              updateList_.end());
        }
    }
    updateSweep_ = false;
    updateLeaves_.clear();
    for (UpdateEntry& entry : updateJoins_) {
        if (!stays(entry)) continue;
        Component& c = *entry.part.get();
        // Parts listed before never repeat: their old entry was dropped above.
        auto at = std::upper_bound(updateList_.begin(), updateList_.end(), c,
                                   [](const Component& part, const UpdateEntry& listed) {
                                       return UpdatesBefore(part, *listed.part.get());
                                   });
        first = std::min(first, static_cast<size_t>(at - updateList_.begin()));
        updateList_.insert(at, std::move(entry));
    }
    updateJoins_.clear();
    NumberUpdates(first);
}

void Scene::NumberUpdates(size_t first) {
    for (size_t i = first; i < updateList_.size(); ++i)
        if (Component* c = updateList_[i].part.get())
            c->updateIndex_ = static_cast<std::uint32_t>(i);
}

void Scene::RebuildUpdateList() {
    for (auto* entries : {&updateList_, &updateJoins_})
        for (const UpdateEntry& entry : *entries)
            if (Component* c = entry.part.get()) {
                c->updateListed_ = false;
                c->updateIndex_ = UINT32_MAX;
            }
    updateList_.clear();
    updateJoins_.clear();
    updateLeaves_.clear();
    updateSweep_ = false;
    CollectUpdates(*root_);
    NumberUpdates(0);
}

void Scene::CollectUpdates(Node& n) {
    if (!n.activeInHierarchy_) return;
    for (auto& c : n.components_) {
        if (c->updateListed_ || !c->HasUpdate() || !Updates(*c)) continue;
        c->updateListed_ = true;
        updateList_.push_back({c.get(), c->updateEntry_});
    }
    for (auto& child : n.children_) CollectUpdates(*child);
}

bool Scene::UpdatesBefore(const Component& a, const Component& b) {
    const Node& na = *a.node_;
    const Node& nb = *b.node_;
    if (&na == &nb) {
        for (const auto& c : na.components_) {
            if (c.get() == &a) return &a != &b;
            if (c.get() == &b) return false;
        }
        return false;
    }
    // Below the nearest common parent, the earlier child's subtree comes first; a parent comes
    // before its own children.
    const Node* x = &na;
    const Node* y = &nb;
    size_t dx = 0, dy = 0;
    for (const Node* n = x; n->parent_; n = n->parent_) ++dx;
    for (const Node* n = y; n->parent_; n = n->parent_) ++dy;
    const bool aShallower = dx < dy;
    for (; dx > dy; --dx) x = x->parent_;
    for (; dy > dx; --dy) y = y->parent_;
    if (x == y) return aShallower;
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    return x->indexInParent_ < y->indexInParent_;
}

// Checked for every node drawn, so by exact type rather than a cast.
bool Scene::HasActiveMask(const Node& node) {
    if (node.maskParts_ == 0) return false;
    for (const auto& c : node.components())
        if (typeid(*c) == typeid(RectMask) && c->isActiveAndEnabled()) return true;
    return false;
}

// A tree that changes every few frames (a busy field) is searched directly; the list is made
// again once the tree has stayed the same for a while, and then serves every event until it
// changes (menus, lists, popups).
bool Scene::PointerTargetsReady() {
    if (!pointerTargetsStale_) return true;
    if (calmFrames_ < kCalmFramesForPointerList) return false;
    pointerTargetsStale_ = false;
    pointerTargets_.clear();
    pointerParts_.clear();
    pointerTargetOf_.clear();
    CollectPointerTargets(*root_);
    std::sort(pointerTargetOf_.begin(), pointerTargetOf_.end());
    return true;
}

const Component::PointerRoles& Scene::RolesOf(Component& part) {
    Component::PointerRoles& roles = part.pointerRoles_;
    if (roles.known) return roles;
    roles.known = true;
    auto known = typeTakesPointers_.find(&typeid(part));
    if (known != typeTakesPointers_.end() && !known->second) return roles;
    roles.handler = dynamic_cast<PointerHandler*>(&part);
    roles.blocker = dynamic_cast<PointerBlocker*>(&part);
    roles.drag = dynamic_cast<DragHandler*>(&part);
    if (known == typeTakesPointers_.end()) typeTakesPointers_.emplace(&typeid(part), roles.any());
    return roles;
}

bool Scene::TakesPointerHere(std::span<const PointerPart> parts) {
    for (const PointerPart& p : parts) {
        Component* c = p.part.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (p.handler || (p.blocker && p.blocker->BlocksPointer())) return true;
    }
    return false;
}

bool Scene::TakesPointerHere(Node& node) {
    for (auto& c : node.components_) {
        if (c->removed_) continue;
        const Component::PointerRoles& roles = RolesOf(*c);
        if (!roles.any() || !c->isActiveAndEnabled()) continue;
        if (roles.handler || (roles.blocker && roles.blocker->BlocksPointer())) return true;
    }
    return false;
}

Node* Scene::HitWalk(Node& n, Vec2 world) {
    if (!n.activeInHierarchy_) return nullptr;
    if (HasActiveMask(n) && !n.WorldRect().Contains(world)) return nullptr;
    for (size_t i = n.children_.size(); i-- > 0;)
        if (Node* hit = HitWalk(*n.children_[i], world)) return hit;
    if (n.rect_.size.x <= 0 || n.rect_.size.y <= 0) return nullptr;
    return TakesPointerHere(n) && n.WorldRect().Contains(world) ? &n : nullptr;
}

void Scene::CollectPointerTargets(Node& n) {
    if (!n.activeInHierarchy_) return;
    const size_t first = pointerParts_.size();
    for (auto& c : n.components_)
        if (!c->removed_)
            if (const auto& roles = RolesOf(*c); roles.any())
                pointerParts_.push_back({c.get(), roles.handler, roles.blocker, roles.drag});
    if (pointerParts_.size() > first) {
        pointerTargetOf_.emplace_back(&n, pointerTargets_.size());
        pointerTargets_.push_back({&n, first, pointerParts_.size() - first});
    }
    for (auto& child : n.children_) CollectPointerTargets(*child);
}

std::span<const Scene::PointerPart> Scene::PointerPartsOf(const Node& node) {
    if (!PointerTargetsReady()) {
        scratchParts_.clear();
        for (auto& c : node.components_)
            if (!c->removed_)
                if (const auto& roles = RolesOf(*c); roles.any())
                    scratchParts_.push_back({c.get(), roles.handler, roles.blocker, roles.drag});
        return scratchParts_;
    }
    auto it = std::lower_bound(pointerTargetOf_.begin(), pointerTargetOf_.end(),
                               std::pair<const Node*, size_t>{&node, 0});
    if (it == pointerTargetOf_.end() || it->first != &node) return {};
    const PointerTarget& target = pointerTargets_[it->second];
    return {pointerParts_.data() + target.first, target.count};
}

// Whether a mask above `node` leaves `world` outside, which hides the point from the node.
bool Scene::MaskedAway(const Node& node, Vec2 world) const {
    for (const Node* n = node.parent_; n; n = n->parent_)
        if (HasActiveMask(*n) && !n->WorldRect().Contains(world)) return true;
    return HasActiveMask(node) && !node.WorldRect().Contains(world);
}

// The top-most target under the point is the last one drawn, so the list is walked backwards.
Node* Scene::HitTest(Vec2 world) {
    Node* hit = nullptr;
    if (!PointerTargetsReady()) hit = HitWalk(*root_, world);
    for (size_t i = pointerTargets_.size(); !hit && !pointerTargetsStale_ && i-- > 0;) {
        const PointerTarget& target = pointerTargets_[i];
        Node* n = target.node.get();
        if (!n || !n->activeInHierarchy_ || n->rect_.size.x <= 0 || n->rect_.size.y <= 0) continue;
        const std::span<const PointerPart> parts(pointerParts_.data() + target.first, target.count);
        if (TakesPointerHere(parts) && n->WorldRect().Contains(world) && !MaskedAway(*n, world))
            hit = n;
    }
    // The press goes to the nearest node, from the one hit upwards, that handles pointers.
    for (Node* n = hit; n; n = n->parent_)
        for (const PointerPart& p : PointerPartsOf(*n))
            if (Component* c = p.part.get(); p.handler && c && c->isActiveAndEnabled()) return n;
    return nullptr;
}

namespace {

// The drag handler behind `handle` while it is alive, shown and enabled.
DragHandler* ActiveDragHandler(const Handle<Component>& handle) {
    Component* c = handle.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<DragHandler*>(c) : nullptr;
}

}  // namespace

// Calls `f` on the node's pointer handlers as they were when the event arrived: a handler that
// adds, removes or destroys parts changes nothing in this walk. Nodes rarely have more than a
// few handlers, so they are gathered on the stack.
template <class F>
void Scene::ForHandlers(Node& node, F&& f) {
    struct Held {
        Handle<Component> part;
        PointerHandler* handler = nullptr;
    };
    constexpr size_t kInline = 8;
    std::array<Held, kInline> inlineHandlers;
    std::vector<Held> moreHandlers;
    size_t count = 0;
    for (const PointerPart& p : PointerPartsOf(node)) {
        if (!p.handler) continue;
        if (count < kInline)
            inlineHandlers[count] = {p.part, p.handler};
        else
            moreHandlers.push_back({p.part, p.handler});
        ++count;
    }
    for (size_t i = 0; i < count; ++i) {
        const Held& h = i < kInline ? inlineHandlers[i] : moreHandlers[i - kInline];
        if (Component* c = h.part.get(); c && c->isActiveAndEnabled()) f(*h.handler);
    }
}

Component* Scene::DragHandlerAbove(Node& node, Vec2 pressPosition) {
    for (Node* n = &node; n; n = n->parent_)
        for (const PointerPart& p : PointerPartsOf(*n))
            if (Component* c = p.part.get();
                p.drag && c && c->isActiveAndEnabled() && p.drag->TakesDragAt(pressPosition))
                return c;
    return nullptr;
}

void Scene::DispatchInput() {
    runtime_.input.TakePointerEvents(frameEvents_);
    for (const auto& e : frameEvents_) {
        try {
            const Vec2 world = ScreenToWorld(e.screenPosition);
            switch (e.type) {
                case PointerEvent::Type::Down:
                    OnPointerDown(e, world);
                    break;
                case PointerEvent::Type::Move:
                    OnPointerMove(e);
                    break;
                case PointerEvent::Type::Up:
                    OnPointerUp(e, world);
                    break;
            }
        } catch (const std::exception& error) {
            ReportError(std::string("pointer event: ") + error.what());
        }
    }
    runtime_.input.TakeWheelEvents(frameWheels_);
    for (const auto& e : frameWheels_) {
        try {
            OnWheel(e);
        } catch (const std::exception& error) {
            ReportError(std::string("wheel event: ") + error.what());
        }
    }
}

// The wheel goes to the nearest list above what lies under the mouse that moves for it.
void Scene::OnWheel(const WheelEvent& e) {
    Node* target = HitTest(ScreenToWorld(e.screenPosition));
    for (Node* n = target; n; n = n->parent_)
        for (const PointerPart& p : PointerPartsOf(*n))
            if (Component* c = p.part.get(); p.drag && c && c->isActiveAndEnabled() &&
                                             p.drag->OnWheel(e.screenPosition, e.steps))
                return;
}

void Scene::OnPointerDown(const PointerEvent& e, Vec2 world) {
    Node* target = HitTest(world);
    if (!target) return;
    auto held = std::find_if(presses_.begin(), presses_.end(),
                             [&](const Press& p) { return p.pointerId == e.pointerId; });
    Handle<Component> unfinished;
    if (held == presses_.end()) {
        held = presses_.insert(presses_.end(), Press{});
    } else if (held->moved) {
        unfinished = held->drag;  // its release never came
    }
    *held = Press{e.pointerId, target, e.screenPosition, e.screenPosition, false, {}};
    if (DragHandler* drag = ActiveDragHandler(unfinished)) drag->OnEndDrag(e.screenPosition);
    Handle<Node> pressed = target;
    bool taken = false;
    ForHandlers(*target, [&](PointerHandler& h) {
        taken = true;
        h.OnPointerDown(e.screenPosition);
    });
    if (taken) ++pressesTaken_;
    Node* node = pressed.get();
    if (!node || !node->activeInHierarchy_) return;
    if (Component* drag = DragHandlerAbove(*node, e.screenPosition))
        dynamic_cast<DragHandler*>(drag)->OnPressInside(e.screenPosition);
}

void Scene::OnPointerMove(const PointerEvent& e) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.pointerId == e.pointerId; });
    if (it == presses_.end()) return;
    Press& press = *it;
    if (!press.moved) {
        const Vec2 away = e.screenPosition - press.start;
        if (away.x * away.x + away.y * away.y > kDragThreshold * kDragThreshold)
            BeginDrag(press, e.screenPosition);
        return;
    }
    if (DragHandler* drag = ActiveDragHandler(press.drag)) {
        const Vec2 delta = e.screenPosition - press.last;
        press.last = e.screenPosition;
        drag->OnDrag(e.screenPosition, delta);
    }
}

void Scene::BeginDrag(Press& press, Vec2 screenPosition) {
    Node* node = press.pressed.get();
    if (!node || !node->activeInHierarchy_) {
        press.moved = true;  // what was pressed is gone: this pointer does nothing more
        press.pressed = {};
        return;
    }
    Component* handler = DragHandlerAbove(*node, press.start);
    if (!handler) return;  // nothing drags here: the press stays a press and may still click
    press.moved = true;
    press.pressed = {};
    press.last = screenPosition;
    // A handler that is dragged by another finger already keeps that drag alone.
    const bool busy = std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) {
        return &p != &press && p.drag.get() == handler;
    });
    if (!busy) press.drag = handler;
    ForHandlers(*node, [&](PointerHandler& h) { h.OnPointerUp(screenPosition); });
    if (DragHandler* drag = ActiveDragHandler(press.drag)) drag->OnBeginDrag(press.start);
    if (DragHandler* drag = ActiveDragHandler(press.drag))
        drag->OnDrag(screenPosition, screenPosition - press.start);
}

void Scene::OnPointerUp(const PointerEvent& e, Vec2 world) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.pointerId == e.pointerId; });
    if (it == presses_.end()) return;
    const Press press = std::move(*it);
    presses_.erase(it);
    if (press.moved) {
        if (DragHandler* drag = ActiveDragHandler(press.drag)) drag->OnEndDrag(e.screenPosition);
        return;
    }
    Node* node = press.pressed.get();
    if (!node || !node->activeInHierarchy_) return;
    ForHandlers(*node, [&](PointerHandler& h) { h.OnPointerUp(e.screenPosition); });
    if (press.pressed.get() && HitTest(world) == press.pressed.get())
        ForHandlers(*node, [&](PointerHandler& h) { h.OnPointerClick(e.screenPosition); });
}

void Scene::Draw(Renderer& renderer) { drawList_.Draw(*root_, renderer); }

void Scene::EndFrame() {
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->EndOfFrame();
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (Node* n = destroyQueue_[i].get()) DestroyImmediate(*n);
    destroyQueue_.clear();
    graveyard_.clear();
    runtime_.input.EndFrame();
    ++calmFrames_;
}

void Scene::NotifyApplicationQuit() {
    if (quitNotified_) return;
    quitNotified_ = true;
    std::vector<Handle<Component>> all;
    std::function<void(Node&)> collect = [&](Node& n) {
        for (auto& c : n.components_)
            if (c->awoken_ && !c->removed_) all.emplace_back(c.get());
        for (auto& child : n.children_) collect(*child);
    };
    collect(*root_);
    for (auto& h : all) {
        if (Component* c = h.get()) {
            try {
                c->OnApplicationQuit();
            } catch (const std::exception& e) {
                ReportError(c->node().Path() + ": OnApplicationQuit: " + e.what());
            }
        }
    }
}

Vec2 Scene::ScreenToWorld(Vec2 screen) const { return screen - runtime_.referenceSize * 0.5f; }
Vec2 Scene::WorldToScreen(Vec2 world) const { return world + runtime_.referenceSize * 0.5f; }

}  // namespace engine
