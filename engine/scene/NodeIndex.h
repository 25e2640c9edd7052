#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Node;

// A number kept for each of some nodes (the first of a system's entries for it), found without a
// walk: one flat table that allocates only when it grows past its largest size so far. Nodes are
// keys by address and never dereferenced.
class NodeIndex {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    std::uint32_t Find(const Node* node) const;  // kNone when the node has no number
    void Set(const Node* node, std::uint32_t value);
    void Erase(const Node* node);
    std::size_t size() const { return used_; }

private:
    struct Slot {
        const Node* node = nullptr;
        std::uint32_t value = kNone;
    };
    std::size_t Home(const Node* node) const;
    // The slot holding `node`, or the empty one where it would go.
    std::size_t SlotOf(const Node* node) const;
    void Grow();

    std::vector<Slot> slots_;  // a power of two long, at most half full
    std::size_t used_ = 0;
    int shift_ = 64;
};

}  // namespace engine
