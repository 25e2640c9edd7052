#pragma once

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

    // Transform (local to the parent; the parent's layout anchor is applied on top).
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    RectLayout& rect() { return rect_; }
    const RectLayout& rect() const { return rect_; }

    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const;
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
    void AttachTo(Node* parent);
    std::unique_ptr<Node> DetachFromParent();
    void UpdateActiveInHierarchy(bool parentActive, bool notify);
    void EnterScene(Scene* scene);
    void WakeComponents();
    bool IsRemoved(const Component& c) const;

    std::string name_;
    Node* parent_ = nullptr;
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
    Lifetime life_;
};

}  // namespace engine
