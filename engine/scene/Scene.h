#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

namespace engine {

class Renderer;

// A per-scene service stepped once a frame in the order of its phase (routines, tweens,
// animators); it forgets whatever belongs to a node that is deactivated or destroyed.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual int Phase() const = 0;
    virtual void Step(float dt) = 0;
    // After drawing, before destroyed nodes are freed (routines waiting for the end of frame).
    virtual void EndOfFrame() {}
    virtual void OnSubtreeDeactivated(Node& /*root*/) {}
    virtual void OnSubtreeDestroyed(Node& /*root*/) {}
};

// Receives pointer events on its node's layout rectangle (the top-most one under the finger).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(Vec2 /*screenPosition*/) {}
    virtual void OnPointerUp(Vec2 /*screenPosition*/) {}
    virtual void OnPointerClick(Vec2 /*screenPosition*/) {}
};

// Receives the drags that start on its node or under it: a held pointer that moved past the drag
// threshold. The press below it is then cancelled (OnPointerUp, and no click on release).
// Positions are screen positions, as for PointerHandler.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    // Whether a press at `pressPosition` may become this handler's drag; a handler that says no
    // leaves it to the next one above. A list takes only the presses on its visible part.
    virtual bool TakesDragAt(Vec2 /*pressPosition*/) const { return true; }
    // A pointer went down on the node or under it; a drag may follow (a gliding list stops).
    virtual void OnPressInside(Vec2 /*screenPosition*/) {}
    // `pressPosition`: where the pointer went down.
    virtual void OnBeginDrag(Vec2 /*pressPosition*/) {}
    // `delta`: the move since the previous call; the first one counts from the press.
    virtual void OnDrag(Vec2 /*screenPosition*/, Vec2 /*delta*/) {}
    virtual void OnEndDrag(Vec2 /*screenPosition*/) {}
    // The mouse wheel turned (or a touchpad swiped) over the node or under it; true when the
    // handler moved for it, else it goes on to the next one above.
    virtual bool OnWheel(Vec2 /*screenPosition*/, Vec2 /*steps*/) { return false; }
};

// Marks a component that stops pointer events from reaching what lies under it (an image).
class PointerBlocker {
public:
    virtual ~PointerBlocker() = default;
    virtual bool BlocksPointer() const = 0;
};

// The scene tree and its frame: Step (starts, input, updates, systems), Draw, EndFrame
// (end-of-frame routines, then the deferred destructions).
class Scene {
public:
    explicit Scene(Runtime& runtime);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Runtime& runtime() const { return runtime_; }
    // The scene being played: the most recently made one that still exists.
    static Scene* active() { return active_; }
    Node& root() { return *root_; }
    const Node& root() const { return *root_; }

    // Top-level look-ups.
    Node* TryFind(std::string_view name) const { return root_->TryFind(name); }
    Node& Find(std::string_view name) const { return root_->Find(name); }

    // Adds a node tree under `parent` (the root when null); its hooks run at once when active.
    Node& Add(std::unique_ptr<Node> node, Node* parent = nullptr);
    // Copies a template or a live node and parents the copy, keeping its local placement.
    Node& Instantiate(const Node& original, Node* parent);

    // Deferred to the end of the frame; the node stays reachable until then.
    void Destroy(Node& node);
    // Detaches and destroys at once; the memory is released at the end of the frame so that a
    // callback running inside the destroyed tree can return safely.
    void DestroyImmediate(Node& node);

    void Step(float dt);
    // Sets the scene's clock as if the game had already run `seconds` at `framesPerSecond`, so
    // that a test reaches the times of a weeks-long run without stepping every frame. Call it
    // before the scene is loaded, while nothing waits on the clock.
    void StartClockAt(double seconds, int framesPerSecond = 40);
    void Draw(Renderer& renderer);
    // What Draw draws from, kept between frames.
    const DrawList& drawList() const { return drawList_; }
    void EndFrame();
    // Calls OnApplicationQuit on every component, once.
    void NotifyApplicationQuit();

    // Presses that reached a pointer handler since the scene was made (a press on nothing, or on
    // a part that only blocks, is not counted): how a host tells that the game took an input.
    long pressesTaken() const { return pressesTaken_; }
    // The entries of the kept update list, mended or not: a long run's list must not grow.
    size_t updateListSize() const { return updateList_.size() + updateJoins_.size(); }

    template <class T>
    std::vector<T*> FindObjectsOfType() const;

    // Finds or creates the scene system of type T (constructed from this scene).
    template <class T>
    T& System();

    // Hooks for Node.
    void NotifyActivated(Component& c);
    void NotifySubtreeDeactivated(Node& root);
    void CallAwake(Component& c);
    void CallOnEnable(Component& c);
    void CallOnDisable(Component& c);
    // OnDestroy once for a component that woke; a failure is reported, never thrown.
    void CallOnDestroy(Component& c);
    // A node was attached under a new parent; `moved` when it was in this tree before (its
    // started parts take their turn from the new place).
    void NotifyAttached(Node& node, bool moved);
    // A node of this scene is moving to another one: its listed parts leave this scene's list.
    void NotifyLeaving(Node& node);

    // A failure caught mid-frame: reported, never fatal.
    void ReportError(const std::string& message) const;

    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;

private:
    friend class DrawList;  // tells masked nodes as the hit test does
    // A held pointer: the node that took its press and, once it moved past the threshold, the
    // drag handler that took its drag.
    struct Press {
        int pointerId = 0;
        Handle<Node> pressed;  // null once the press became a drag
        Vec2 start, last;      // screen positions: the press and the last drag event
        bool moved = false;    // went past the threshold
        Handle<Component> drag;
    };
    // How far, in reference pixels, a held pointer moves before its press becomes a drag.
    static constexpr float kDragThreshold = 10;

    void RunPendingStarts();
    void DispatchInput();
    void OnPointerDown(const PointerEvent& e, Vec2 world);
    void OnWheel(const WheelEvent& e);
    void OnPointerMove(const PointerEvent& e);
    void OnPointerUp(const PointerEvent& e, Vec2 world);
    void BeginDrag(Press& press, Vec2 screenPosition);
    // The nearest active drag handler from `node` upwards that takes a press at `pressPosition`.
    Component* DragHandlerAbove(Node& node, Vec2 pressPosition);
    Node* HitTest(Vec2 world);
    bool MaskedAway(const Node& node, Vec2 world) const;
    static bool HasActiveMask(const Node& node);
    // A part that takes pointers, with its roles found once, when the list was made.
    struct PointerPart {
        Handle<Component> part;
        PointerHandler* handler = nullptr;
        PointerBlocker* blocker = nullptr;
        DragHandler* drag = nullptr;
    };
    // A node with such parts: pointerParts_[first, first + count).
    struct PointerTarget {
        Handle<Node> node;
        size_t first = 0, count = 0;
    };
    // Nodes or parts came, went, moved, or were shown, hidden, switched on or off: the kept
    // lists of pointer targets and of drawing parts are made again once the tree is calm.
    void TreeChanged() {
        pointerTargetsStale_ = true;
        calmFrames_ = 0;
        drawList_.Invalidate();
    }
    bool PointerTargetsReady();
    const Component::PointerRoles& RolesOf(Component& part);
    static bool TakesPointerHere(std::span<const PointerPart> parts);
    // The same, from the node's own parts (while the list is not kept).
    bool TakesPointerHere(Node& node);
    Node* HitWalk(Node& node, Vec2 world);
    void CollectPointerTargets(Node& node);
    // The parts of `node` that take pointers, or none when it has none.
    std::span<const PointerPart> PointerPartsOf(const Node& node);
    template <class F>
    void ForHandlers(Node& node, F&& f);
    // An update list entry: valid while `generation` is still the part's current entry.
    struct UpdateEntry {
        Handle<Component> part;
        std::uint32_t generation = 0;
    };
    // Whether `c` is updated each frame: started, shown and enabled, in this scene.
    bool Updates(const Component& c) const {
        return c.started_ && c.node_->scene_ == this && c.isActiveAndEnabled();
    }
    // Queues `c` to join the update list at the next frame's updates, unless it holds an entry.
    void JoinUpdates(Component& c);
    // `c` may stop updating (switched off, hidden, removed, moved): its entry is looked at when
    // the list is next mended.
    void MayLeaveUpdates(const Component& c);
    void RepositionUpdates(Node& node);
    // Drops the entries of parts that left and inserts the ones that joined, in tree order.
    void RefreshUpdateList();
    void RebuildUpdateList();
    // Gives every entry from `first` on its place in the list.
    void NumberUpdates(size_t first);
    void CollectUpdates(Node& node);
    // Whether `a` comes before `b` in the order of updates: tree order, then order on the node.
    static bool UpdatesBefore(const Component& a, const Component& b);
    void RunUpdates(float dt);
    void DestroyTree(Node& node);
    void SortSystems();

    Runtime& runtime_;
    std::unique_ptr<Node> root_;
    std::vector<Handle<Component>> pendingStart_;
    // Started parts in tree order, kept between frames: parts join and leave as they start, are
    // enabled, disabled, moved or destroyed, and the list is mended before the next updates.
    std::vector<UpdateEntry> updateList_;
    std::vector<UpdateEntry> updateJoins_;  // in no particular order
    // Places of entries whose parts may have left since the list was last mended; every entry
    // is looked at instead when `updateSweep_` (a subtree destroyed, or moved to another scene).
    std::vector<std::uint32_t> updateLeaves_;
    bool updateSweep_ = false;
    bool updateListDirty_ = false;
    // Active nodes that take pointers, in tree order, kept until the tree changes.
    std::vector<PointerTarget> pointerTargets_;
    std::vector<PointerPart> pointerParts_;
    // (node, index in pointerTargets_) sorted by node, for the walks upwards from a node.
    std::vector<std::pair<const Node*, size_t>> pointerTargetOf_;
    bool pointerTargetsStale_ = true;
    int calmFrames_ = 0;  // frames ended since the tree last changed
    static constexpr int kCalmFramesForPointerList = 10;
    std::vector<PointerPart> scratchParts_;  // a node's parts while the list is stale
    // Whether parts of a type can take pointers at all, so most parts are never cast.
    // Keyed by the type's own record, which hashes as a pointer rather than by its name.
    std::unordered_map<const std::type_info*, bool> typeTakesPointers_;
    std::vector<PointerEvent> frameEvents_;      // reused each frame
    std::vector<WheelEvent> frameWheels_;        // reused each frame
    DrawList drawList_;
    std::vector<Handle<Node>> destroyQueue_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> orderedSystems_;
    // A few fingers at most, so a flat list whose capacity stays between presses.
    std::vector<Press> presses_;
    long pressesTaken_ = 0;
    bool quitNotified_ = false;
    Scene* previousActive_ = nullptr;
    static inline Scene* active_ = nullptr;
};

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
    std::vector<T*> found;
    std::function<void(const Node&)> walk = [&](const Node& n) {
        if (!n.activeInHierarchy() || n.destroyed()) return;
        for (const auto& c : n.components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) found.push_back(t);
        for (const auto& child : n.children()) walk(*child);
    };
    walk(*root_);
    return found;
}

template <class T>
T& Scene::System() {
    auto it = systems_.find(typeid(T));
    if (it == systems_.end()) {
        it = systems_.emplace(typeid(T), std::make_unique<T>(*this)).first;
        SortSystems();
    }
    return static_cast<T&>(*it->second);
}

}  // namespace engine
