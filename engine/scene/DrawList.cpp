#include "engine/scene/DrawList.h"

#include "engine/backend/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

void DrawList::Draw(Node& root, Renderer& renderer) {
    if (builtAt_ == changes_) {
        DrawFromList(renderer);
        return;
    }
    // While the tree changes every few frames (a busy field) a list made now would hardly serve a
    // frame: the tree is walked, and the list is made once the tree has stayed the same a while.
    calmDraws_ = changes_ == seenAt_ ? calmDraws_ + 1 : 0;
    seenAt_ = changes_;
    if (calmDraws_ < kWalksBeforeListing) {
        Walk(root, renderer);
        return;
    }
    const std::uint64_t startedAt = changes_;
    entries_.clear();
    places_.clear();
    path_.clear();
    collecting_ = true;
    Visit(root, 0, renderer, true);
    // A list that a Draw changed the tree under is left unfinished, to be made again later.
    if (collecting_) {
        builtAt_ = startedAt;
        ++builds_;
    }
    collecting_ = false;
}

void DrawList::DrawFromList(Renderer& renderer) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        switch (entry.kind) {
            case Entry::Kind::Paint:
                entry.part->Draw(renderer);
                // The tree changed under the list: the list no longer tells what comes next.
                if (builtAt_ != changes_) {
                    FinishByWalk(i, renderer);
                    return;
                }
                break;
            case Entry::Kind::Clip:
                // A mask that leaves nothing visible hides its whole subtree.
                if (!renderer.PushClip(places_[entry.place].node->WorldRect())) {
                    renderer.PopClip();
                    i = entry.at;
                }
                break;
            case Entry::Kind::Unclip:
                renderer.PopClip();
                break;
        }
    }
}

void DrawList::Visit(Node& node, std::uint32_t index, Renderer& renderer, bool drawing) {
    if (!node.activeInHierarchy_) return;
    const bool masked = node.maskParts_ != 0 && Scene::HasActiveMask(node);
    const size_t depth = path_.size();
    path_.push_back({&node, index, masked, kNone});
    const size_t clipAt = entries_.size();
    if (masked) entries_.push_back({Entry::Kind::Clip, PlaceOf(depth), 0, nullptr});
    if (masked && drawing && !renderer.PushClip(node.WorldRect())) {
        renderer.PopClip();
        drawing = false;
    }
    const bool pushed = masked && drawing;
    const std::uint64_t before = changes_;
    for (size_t k = 0; k < node.components_.size(); ++k) {
        Component& c = *node.components_[k];
        if (!c.enabled_ || c.removed_) continue;
        if (collecting_ && c.HasDraw())
            entries_.push_back(
                {Entry::Kind::Paint, PlaceOf(depth), static_cast<std::uint32_t>(k), &c});
        if (!drawing) continue;
        c.Draw(renderer);
        // From here on the walk goes on alone.
        if (changes_ != before) collecting_ = false;
    }
    for (size_t c = 0; c < node.children_.size(); ++c) {
        if (collecting_)
            Visit(*node.children_[c], static_cast<std::uint32_t>(c), renderer, drawing);
        else if (drawing)
            Walk(*node.children_[c], renderer);
    }
    if (pushed) renderer.PopClip();
    if (!collecting_) return;
    if (masked) {
        if (entries_.size() == clipAt + 1) {
            entries_.pop_back();  // a clip around nothing changes nothing drawn
        } else {
            entries_[clipAt].at = static_cast<std::uint32_t>(entries_.size());
            entries_.push_back({Entry::Kind::Unclip, entries_[clipAt].place, 0, nullptr});
        }
    }
    path_.pop_back();
}

std::uint32_t DrawList::PlaceOf(size_t depth) {
    Step& step = path_[depth];
    if (step.place == kNone) {
        const std::uint32_t parent = depth > 0 ? PlaceOf(depth - 1) : kNone;
        step.place = static_cast<std::uint32_t>(places_.size());
        places_.push_back({step.node, parent, step.index, step.clips});
    }
    return step.place;
}

// Until the interrupting Draw returned, the tree was as the list was made, so the walk would
// have been at the same part of the same nodes, holding the same child indices. The nodes stay
// in memory to the end of the frame even if that Draw destroyed them, as the walk relies on too.
void DrawList::FinishByWalk(size_t interrupted, Renderer& renderer) const {
    const Entry& entry = entries_[interrupted];
    const Place* place = &places_[entry.place];
    Node& node = *place->node;
    DrawParts(node, entry.at + 1, renderer);
    WalkChildren(node, 0, renderer);
    if (place->clips) renderer.PopClip();
    for (; place->parent != kNone; place = &places_[place->parent]) {
        const Place& above = places_[place->parent];
        WalkChildren(*above.node, place->index + 1, renderer);
        if (above.clips) renderer.PopClip();
    }
}

void DrawList::Walk(Node& node, Renderer& renderer) {
    if (!node.activeInHierarchy_) return;
    const bool masked = node.maskParts_ != 0 && Scene::HasActiveMask(node);
    // A mask that leaves nothing visible hides its whole subtree without walking it.
    if (masked && !renderer.PushClip(node.WorldRect())) {
        renderer.PopClip();
        return;
    }
    // Written out rather than through DrawParts: this loop runs for every shown node of a frame
    // that walks.
    for (size_t k = 0; k < node.components_.size(); ++k)
        if (Component& c = *node.components_[k]; c.enabled_ && !c.removed_) c.Draw(renderer);
    WalkChildren(node, 0, renderer);
    if (masked) renderer.PopClip();
}

// By index: a Draw that adds or removes parts or children must not invalidate the walk.
void DrawList::DrawParts(Node& node, size_t first, Renderer& renderer) {
    for (size_t k = first; k < node.components_.size(); ++k)
        if (Component& c = *node.components_[k]; c.enabled_ && !c.removed_) c.Draw(renderer);
}

void DrawList::WalkChildren(Node& node, size_t first, Renderer& renderer) {
    for (size_t c = first; c < node.children_.size(); ++c) Walk(*node.children_[c], renderer);
}

}  // namespace engine
