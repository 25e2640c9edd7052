/*
 * Keeps the scene tree: finds nodes by name, moves them between parents, passes visibility down
 * and works out world placement. Adding or moving a node ends in AttachTo, which sets the parent
 * and scene, tells the scene, and then lets UpdateActiveInHierarchy run the hooks that the new
 * place calls for. Those hooks may change the tree in the middle of a walk, so the walks go by
 * index and check again after each call. World matrices are made on demand from the parent's, and
 * whatever changes a placement marks the subtree stale.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <typeinfo>

#include "engine/components/RectMask.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

// Defined here because the header only declares Component, and destroying the owned parts needs
// the full type.
Node::~Node() = default;

std::string Node::Path() const {
    if (!parent_) return name_;
    // The scene's root is left out of its descendants' paths: B under A under the root reads
    // "A/B".
    if (!parent_->parent_ && scene_ && parent_ == &scene_->root()) return name_;
    return parent_->Path() + "/" + name_;
}

// Counts every entry of children_, so it can return a node already marked destroyed, which the
// look-ups by name skip.
Node* Node::Child(size_t index) const {
    if (index >= children_.size())
        throw SceneError(Path() + ": no child at index " + std::to_string(index));
    return children_[index].get();
}

// Among siblings of the same name the first one wins.
Node* Node::TryFind(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name_ == name && !child->destroyed_) return child.get();
    return nullptr;
}

Node& Node::Find(std::string_view name) const {
    if (Node* found = TryFind(name)) return *found;
    throw SceneError("node not found: " + Path() + "/" + std::string(name) + " (\"" +
                     std::string(name) + "\" is not a child of \"" + Path() + "\")");
}

Node& Node::Find(std::initializer_list<std::string_view> path) const {
    const Node* at = this;
    for (auto name : path) at = &at->Find(name);
    return const_cast<Node&>(*at);
}

// Every name of a path must be there, an empty one ("A//B", "A/") included: it names nothing.
Node* Node::TryFindPath(std::string_view path) const {
    const Node* at = this;
    for (size_t start = 0; at && !path.empty();) {
        // "Viewport/Content" is cut at 0..8 and then 9..16, where end meets the size and the loop
        // stops. For "A/" the second start equals the size, which substr accepts and answers with
        // an empty name.
        const size_t end = std::min(path.find('/', start), path.size());
        at = at->TryFind(path.substr(start, end - start));
        if (end == path.size()) break;
        start = end + 1;
    }
    return const_cast<Node*>(at);
}

Node& Node::FindPath(std::string_view path) const {
    const Node* at = this;
    for (size_t start = 0; !path.empty();) {
        const size_t end = std::min(path.find('/', start), path.size());
        // Unlike TryFindPath, this throws at the first missing name, and the message gives the
        // path of the node reached so far.
        at = &at->Find(path.substr(start, end - start));
        if (end == path.size()) break;
        start = end + 1;
    }
    return const_cast<Node&>(*at);
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
    Node& added = *child;
    // Set before the push, when the size is still the index the child is about to get. The child
    // is in the list before AttachTo runs, so hooks called from there find it in the tree.
    added.indexInParent_ = children_.size();
    children_.push_back(std::move(child));
    added.AttachTo(this);
    return added;
}

Node& Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

void Node::SetParent(Node* parent) {
    if (parent == parent_ || !parent) return;
    // Must come before detaching: a node placed under its own subtree would own itself and be cut
    // off from the tree.
    if (parent->IsUnder(*this))
        throw SceneError(Path() + ": cannot be moved under itself or its own child \"" +
                         parent->Path() + "\"");
    if (!parent_)
        throw SceneError(Path() + ": has no parent to be moved from (a root, or a destroyed node)");
    // Detaching leaves scene_ and activeInHierarchy_ as they were; AttachTo reads them to tell a
    // move within one scene from a new arrival.
    std::unique_ptr<Node> self = DetachFromParent();
    parent->AddChild(std::move(self));
}

std::unique_ptr<Node> Node::DetachFromParent() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase, which then removes an empty slot instead of
    // deleting this node.
    std::unique_ptr<Node> self = std::move(*it);
    const size_t at = static_cast<size_t>(siblings.erase(it) - siblings.begin());
    // Later siblings move down by one: taking index 1 out of four renumbers the old 2 and 3 as 1
    // and 2.
    for (size_t i = at; i < siblings.size(); ++i) siblings[i]->indexInParent_ = i;
    parent_ = nullptr;
    PlacementChanged();
    return self;
}

void Node::EnterScene(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->EnterScene(scene);
}

void Node::AttachTo(Node* parent) {
    const bool wasActive = activeInHierarchy_;
    const bool moved = scene_ != nullptr && scene_ == parent->scene_;
    // The old scene is told while scene_ and parent_ still describe the old place.
    if (scene_ && !moved) scene_->NotifyLeaving(*this);
    parent_ = parent;
    PlacementChanged();
    EnterScene(parent->scene_);
    if (scene_) scene_->NotifyAttached(*this, moved);
    // The old activity was not reset above, so a node that was shown and stays shown is not
    // activated a second time.
    UpdateActiveInHierarchy(parent->activeInHierarchy_, true);
    // Moved under a hidden parent: its routines and tweens end here, as with SetActive(false).
    if (wasActive && !activeInHierarchy_ && scene_) scene_->NotifySubtreeDeactivated(*this);
}

void Node::UpdateActiveInHierarchy(bool parentActive, bool notify) {
    const bool now = parentActive && activeSelf_ && scene_ != nullptr && !destroyed_;
    if (now == activeInHierarchy_) {
        // A subtree that stays as it is may still hold children that change (they follow us).
        if (!now) return;
    }
    const bool changed = now != activeInHierarchy_;
    // Stored before any hook runs, so a SetActive made inside a hook compares against the new
    // state and the loops below can notice the flip.
    activeInHierarchy_ = now;
    // A hook may flip this node back (SetActive inside OnEnable/OnDisable); that inner change has
    // already brought the whole subtree to the new state, so this walk stops where it is.
    if (now) {
        // Parents wake and enable before their children.
        if (changed && notify)
            for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
                if (!components_[i]->removed_) scene_->NotifyActivated(*components_[i]);
        // A restart sets i to the largest size_t, which ++i wraps to 0. Children already switched
        // on see no change, so their hooks are not repeated.
        for (size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) {
            Node* child = children_[i].get();
            child->UpdateActiveInHierarchy(true, notify);
            // A hook removed or moved children: walk again, the ones done are left as they are.
            if (i >= children_.size() || children_[i].get() != child) i = static_cast<size_t>(-1);
        }
    } else {
        // Children are disabled before their parents.
        for (size_t i = children_.size(); i-- > 0 && !activeInHierarchy_;) {
            Node* child = children_[i].get();
            child->UpdateActiveInHierarchy(false, notify);
            if (i >= children_.size() || children_[i].get() != child) i = children_.size();
        }
        // Reached only when the node goes from shown to hidden, since one that was hidden already
        // returned at the top.
        if (notify && scene_)
            for (size_t i = components_.size(); i-- > 0 && !activeInHierarchy_;)
                if (!components_[i]->removed_) scene_->CallOnDisable(*components_[i]);
    }
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under a hidden parent only activeSelf_ changes; the node is shown later, when the parent's
    // own walk reaches it.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : false;
    const bool wasActive = activeInHierarchy_;
    UpdateActiveInHierarchy(parentActive, true);
    // Checked after the hooks: if one of them switched the node back on, its routines are left
    // running.
    if (wasActive && !activeInHierarchy_ && scene_) scene_->NotifySubtreeDeactivated(*this);
}

Affine2 Node::LocalMatrix() const {
    Vec2 anchorOffset{0, 0};
    // The anchor's distance from the parent's pivot: a 200 by 100 parent with a centred pivot and
    // an anchor of (1, 0.5) gives (100, 0), the middle of its right edge.
    if (parent_) anchorOffset = parent_->rect_.size * (rect_.anchor - parent_->rect_.pivot);
    return Affine2::Compose(Vec2{localPosition_.x, localPosition_.y} + anchorOffset, localRotation_,
                            {localScale_.x, localScale_.y});
}

void Node::RefreshWorld() const {
    // Asking for the parent's matrix refreshes the parent first, so the FlatBelow read on the next
    // line is current.
    world_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
    flatAbove_ = !parent_ || parent_->FlatBelow();
    worldStale_ = false;
}

// Depths add up from the node upwards. Above a flat node every depth is +0: adding the first once
// leaves the sum as the walk would (the rest add nothing), so the walk is skipped.
Vec3 Node::WorldPosition() const {
    // Must precede the read of flatAbove_, which is refreshed along with the matrix.
    Vec2 p = WorldMatrix().Apply({0, 0});
    float z = localPosition_.z;
    if (!flatAbove_)
        for (const Node* n = parent_; n; n = n->parent_) z += n->localPosition_.z;
    else if (parent_)
        z += 0.f;
    return {p.x, p.y, z};
}

void Node::SetWorldPosition(Vec3 world) {
    Affine2 parentWorld = parent_ ? parent_->WorldMatrix() : Affine2{};
    Vec2 anchorOffset{0, 0};
    if (parent_) anchorOffset = parent_->rect_.size * (rect_.anchor - parent_->rect_.pivot);
    // Undoes WorldMatrix step by step: with a parent at x 100 scaled by 2 and an anchor offset of
    // 5, world x 140 becomes 20 in the parent and 15 as local position.
    Vec2 inParent = parentWorld.Inverse().Apply(world.xy()) - anchorOffset;
    float parentZ = 0;
    if (parent_ && !parent_->FlatBelow())
        for (const Node* n = parent_; n; n = n->parent_) parentZ += n->localPosition_.z;
    localPosition_ = {inParent.x, inParent.y, world.z - parentZ};
    PlacementChanged();
}

Rect Node::WorldRect() const {
    const Affine2 m = WorldMatrix();
    const Vec2 lo = Vec2{0, 0} - rect_.size * rect_.pivot;
    const Vec2 hi = lo + rect_.size;
    // All four corners are needed, as a turn can make any of them the outermost: a 100 by 40
    // rectangle turned by 90 degrees has bounds about 40 wide and 100 high.
    const Vec2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi),
                             m.Apply({lo.x, hi.y})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Component& Node::AttachComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.node_ = this;
    // Compares the exact type, so a class derived from RectMask is not counted.
    if (typeid(added) == typeid(RectMask)) ++maskParts_;
    components_.push_back(std::move(component));
    // On a hidden node nothing is called yet; the part is activated when the node is next shown.
    if (activeInHierarchy_ && scene_) scene_->NotifyActivated(added);
    return added;
}

bool Node::IsRemoved(const Component& c) const { return c.removed_; }

void Node::RemoveComponent(Component& component) {
    if (component.removed_ || component.node_ != this) return;
    // Both hooks run before removed_ is set, so during them GetComponent still finds the part and
    // handles to it still work.
    if (scene_) {
        scene_->CallOnDisable(component);
        scene_->CallOnDestroy(component);
    }
    component.removed_ = true;
    // From here handles to the part read as null, although the object is still in memory.
    component.life_.EndLife();
    // The object itself stays until the node goes, so a caller inside it can return safely.
}

std::unique_ptr<Node> Node::Clone() const {
    auto copy = std::make_unique<Node>(name_);
    copy->activeSelf_ = activeSelf_;
    copy->localPosition_ = localPosition_;
    copy->localScale_ = localScale_;
    copy->localRotation_ = localRotation_;
    copy->rect_ = rect_;
    // Copied by hand because the parts below are pushed directly, past the counting in
    // AttachComponent.
    copy->maskParts_ = maskParts_;
    for (const auto& c : components_) {
        if (c->removed_) continue;
        // Throws for a part type that cannot be copied; the half-made copy is then freed by its
        // unique_ptr.
        auto cc = c->Clone();
        cc->node_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : children_) {
        if (child->destroyed_) continue;
        auto cc = child->Clone();
        cc->parent_ = copy.get();
        // Counted afresh, since destroyed siblings are skipped: with the second of three gone, the
        // third gets index 1.
        cc->indexInParent_ = copy->children_.size();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

}  // namespace engine
