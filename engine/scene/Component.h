#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/scene/Handle.h"

namespace engine {

class Node;
class Scene;
class Runtime;
class Renderer;
class Routine;
class LoadContext;
class PointerHandler;
class PointerBlocker;
class DragHandler;

// Base of every behaviour attached to a node. The scene calls the hooks in the usual order:
// Awake once when the node is first active in a scene, OnEnable/OnDisable as it is shown and
// hidden, Start before its first Update, Update every frame while enabled, OnDestroy last.
class Component {
public:
    Component() = default;
    Component(const Component& other);  // copies authored settings only, never the owner
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    // Whether the part's type has an Update of its own: the scene lists only those for updates.
    virtual bool HasUpdate() const { return true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Drawing, in tree order; only visible nodes are drawn.
    virtual void Draw(Renderer& /*renderer*/) {}
    // Whether the part's type has a Draw of its own: the scene's draw list holds only those.
    virtual bool HasDraw() const { return true; }
    // An animation event of the node's animator, by the operation name the clip gives.
    virtual void OnAnimationEvent(const std::string& /*name*/) {}

    // Authored fields from a scene or template file; unknown fields are an author's error.
    virtual void Deserialize(const nlohmann::json& fields, LoadContext& context);
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual const char* TypeName() const = 0;

    Node& node() const { return *node_; }
    Scene& scene() const;
    Runtime& runtime() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a timed routine owned by this component; it stops when the component's node is
    // destroyed or deactivated.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    Lifetime& life() { return life_; }
    const Lifetime& life() const { return life_; }

private:
    friend class Node;
    friend class Scene;
    friend class DrawList;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool removed_ = false;
    bool destroyCalled_ = false;
    // Whether the scene's update list holds an entry for this part, and which entry is the
    // current one (a part whose node moved gets a new entry at its new place).
    bool updateListed_ = false;
    std::uint32_t updateEntry_ = 0;
    // Where the current entry sits in the update list, between the list's mendings (none while
    // it is only waiting to join): a part that may leave names its entry, so the list is mended
    // without a look at every entry.
    std::uint32_t updateIndex_ = UINT32_MAX;
    // What the part does with pointers, found on first need: a part's type never changes, so a
    // pointer event costs no cast per part.
    struct PointerRoles {
        PointerHandler* handler = nullptr;
        PointerBlocker* blocker = nullptr;
        DragHandler* drag = nullptr;
        bool known = false;
        bool any() const { return handler || blocker || drag; }
    };
    PointerRoles pointerRoles_;
    Lifetime life_;
};

// Supplies Clone and TypeName for a concrete component type T, which declares
// `static constexpr const char* kTypeName` (the name scene files use). Types that own what
// cannot be copied (the service objects) are simply not copyable: copying their node fails.
template <class T, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_unique<T>(static_cast<const T&>(*this));
        } else {
            throw std::logic_error(std::string(T::kTypeName) + " cannot be copied");
        }
    }
    const char* TypeName() const override { return T::kTypeName; }
    bool HasDraw() const override {
        return !std::is_same_v<decltype(&T::Draw), void (Component::*)(Renderer&)>;
    }
    bool HasUpdate() const override {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)(float)>;
    }
};

}  // namespace engine
