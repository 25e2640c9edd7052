#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"

namespace engine {

class Component;
class Scene;

// An author's or programmer's mistake in the scene tree: a missing part, a bad template.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Layout rectangle of an interface part: size in canvas pixels, the pivot inside it (0..1), and the
// anchor point inside the parent's rectangle that the local position is measured from.
struct RectLayout {
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchor{0.5f, 0.5f};
};

// A named node of the scene tree. The parent owns its children; components belong to the node.
class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string Path() const;  // "MainCanvas/GameView/ButtonItem0"

    // Tree.
    Node* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const;
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Moves this node under `parent` (keeping its local placement), as the last child.
    void SetParent(Node* parent);
    Node& AddChild(std::unique_ptr<Node> child);
    Node& CreateChild(std::string name);

    // Look-ups among direct children; Find fails loudly with the full path it looked for.
    Node* TryFind(std::string_view name) const;
    Node& Find(std::string_view name) const;
    Node& Find(std::initializer_list<std::string_view> path) const;
    // A '/' separated path of child names ("Viewport/Content"); the empty path is this node.
    Node* TryFindPath(std::string_view path) const;
    Node& FindPath(std::string_view path) const;

    // Activity.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // This node is `root` or one of its descendants.
    bool IsUnder(const Node& root) const {
        for (const Node* n = this; n; n = n->parent_)
            if (n == &root) return true;
        return false;
    }
    void SetActive(bool active);

    // Transform (local to the parent; the parent's layout anchor is applied on top). The world
    // matrix is kept between reads and made again only after this node or one above it changed.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        PlacementChanged();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        PlacementChanged();
    }
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        PlacementChanged();
    }
    // The layout rectangle to change in the statement that asks for it (`n.rect().size = {..}`):
    // handing it out counts as a change, so keep no reference to write through later. Reading
    // through a const node changes nothing.
    RectLayout& rect() {
        PlacementChanged();
        return rect_;
    }
    const RectLayout& rect() const { return rect_; }

    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const {
        if (worldStale_) RefreshWorld();
        return world_;
    }
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);
    Rect WorldRect() const;  // axis-aligned bounds of the layout rectangle in world space

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c)) return t;
        return nullptr;
    }
    template <class T>
    T& RequireComponent() const {
        if (auto* t = GetComponent<T>()) return *t;
        throw SceneError(Path() + ": missing component " + typeid(T).name());
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Removes a component at once: it gets OnDisable and OnDestroy and never runs again.
    void RemoveComponent(Component& component);

    // A deep copy of this node, its components and its children, not yet in any scene.
    std::unique_ptr<Node> Clone() const;

    Lifetime& life() { return life_; }
    const Lifetime& life() const { return life_; }
    bool destroyed() const { return destroyed_; }

private:
    friend class Scene;
    friend class DrawList;
    void AttachTo(Node* parent);
    std::unique_ptr<Node> DetachFromParent();
    void UpdateActiveInHierarchy(bool parentActive, bool notify);
    void EnterScene(Scene* scene);
    void WakeComponents();
    bool IsRemoved(const Component& c) const;
    // This node's placement, or its parent's, changed: the kept world matrices of the subtree
    // are out of date. A stale node's subtree is all stale already, so the walk stops there.
    void PlacementChanged() {
        if (worldStale_) return;
        worldStale_ = true;
        for (auto& child : children_) child->PlacementChanged();
    }
    void RefreshWorld() const;
    // This node and every node above it lie at depth +0, as most do: their children's world
    // depth is their own. Valid while the world matrix is kept.
    bool FlatBelow() const {
        return flatAbove_ && localPosition_.z == 0 && !std::signbit(localPosition_.z);
    }

    std::string name_;
    Node* parent_ = nullptr;
    size_t indexInParent_ = 0;  // among the parent's children: tells sibling order at once
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true only inside a scene
    bool destroyed_ = false;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    RectLayout rect_;
    // RectMask parts ever attached: the draw walk and the hit test look for an active one only
    // on nodes that have one, as comparing every part's type costs a string comparison.
    int maskParts_ = 0;
    mutable Affine2 world_;
    mutable bool worldStale_ = true;
    mutable bool flatAbove_ = true;  // every node above lies at depth +0 (kept with world_)
    Lifetime life_;
};

}  // namespace engine
