#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class Node;
class Renderer;

// What a scene draws, in paint order, kept between frames: the parts that draw, and around the
// parts of each masked subtree the push and pop of its clip. After something that changes it (a
// node added, removed, moved, shown or hidden; a part added, removed, switched on or off) the
// tree is walked instead; once it has stayed the same for a few frames, a walk makes the list
// again as it goes, and every frame after that is drawn from the list alone until the next such
// change, so a still screen costs no walk of its tree. Either way it draws exactly what the walk
// of the tree draws, in the same order and with the same clips.
class DrawList {
public:
    // What is drawn, or its order, may have changed.
    void Invalidate() { ++changes_; }
    // Draws the shown tree under `root`. A part whose Draw changes the tree is safe: the rest of
    // the frame is drawn by walking the tree from where that part is, as the walk would go on.
    void Draw(Node& root, Renderer& renderer);
    // How many times the list was made: a frame with no change makes none.
    long builds() const { return builds_; }
    // After a change the tree is walked by this many Draws, and the list is made by the next one
    // if nothing changed meanwhile (each change starts the count again).
    static constexpr int kWalksBeforeListing = 2;

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    // A node that entries of the list lie under, with what a walk interrupted there needs to go
    // on: its parent's place, its index among the parent's children, whether it pushed a clip.
    struct Place {
        Node* node = nullptr;
        std::uint32_t parent = kNone;
        std::uint32_t index = 0;
        bool clips = false;
    };
    struct Entry {
        enum class Kind : std::uint8_t { Paint, Clip, Unclip };
        Kind kind = Kind::Paint;
        std::uint32_t place = 0;
        // Paint: the part's index among its node's parts. Clip: the index of its Unclip.
        std::uint32_t at = 0;
        Component* part = nullptr;  // Paint only
    };
    // A node on the way down from the root while the list is made; its place is made only when
    // an entry lies under it.
    struct Step {
        Node* node = nullptr;
        std::uint32_t index = 0;
        bool clips = false;
        std::uint32_t place = kNone;
    };

    // The walk of the tree that also makes the list (parts whose type keeps the empty Draw are
    // left out of it, which changes nothing drawn). Below a mask that leaves nothing visible it
    // draws nothing (`drawing` false) but still lists, as the mask may open in a later frame. A
    // Draw that changes the tree ends the listing (`collecting_`), and the plain walk goes on.
    void Visit(Node& node, std::uint32_t index, Renderer& renderer, bool drawing);
    void DrawFromList(Renderer& renderer);
    std::uint32_t PlaceOf(size_t depth);
    // Draws the rest of the frame as the walk would after the entry at `interrupted` changed the
    // tree: the node's remaining parts and its children, then each node above's later children.
    void FinishByWalk(size_t interrupted, Renderer& renderer) const;
    // The walk of the tree: every switched-on part of every shown node, depth first, masked
    // subtrees inside their clip and skipped when it leaves nothing visible.
    static void Walk(Node& node, Renderer& renderer);
    static void DrawParts(Node& node, size_t first, Renderer& renderer);
    static void WalkChildren(Node& node, size_t first, Renderer& renderer);

    std::vector<Entry> entries_;
    std::vector<Place> places_;
    std::vector<Step> path_;  // kept for its capacity
    std::uint64_t changes_ = 1;
    std::uint64_t builtAt_ = 0;  // `changes_` when the list was made
    std::uint64_t seenAt_ = 0;   // `changes_` at the last Draw that did not use the list
    int calmDraws_ = 0;          // draws in a row without a change while the list is not made
    bool collecting_ = false;
    long builds_ = 0;
};

}  // namespace engine
