#include "engine/scene/NodeIndex.h"

#include <utility>

namespace engine {

std::size_t NodeIndex::Home(const Node* node) const {
    // Nodes lie at multiples of their alignment: a multiplicative hash spreads the high bits.
    return static_cast<std::size_t>(
        (reinterpret_cast<std::uintptr_t>(node) * std::uint64_t{0x9E3779B97F4A7C15}) >> shift_);
}

std::size_t NodeIndex::SlotOf(const Node* node) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(node);
    while (slots_[i].node && slots_[i].node != node) i = (i + 1) & mask;
    return i;
}

std::uint32_t NodeIndex::Find(const Node* node) const {
    if (used_ == 0) return kNone;
    const Slot& slot = slots_[SlotOf(node)];
    return slot.node ? slot.value : kNone;
}

void NodeIndex::Set(const Node* node, std::uint32_t value) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = slots_[SlotOf(node)];
    if (!slot.node) {
        slot.node = node;
        ++used_;
    }
    slot.value = value;
}

void NodeIndex::Erase(const Node* node) {
    if (used_ == 0) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = SlotOf(node);
    if (!slots_[hole].node) return;
    slots_[hole] = {};
    --used_;
    // The entries after the hole that were pushed past it move back, so that every entry stays
    // reachable from its home without a gap.
    for (std::size_t j = (hole + 1) & mask; slots_[j].node; j = (j + 1) & mask) {
        const std::size_t home = Home(slots_[j].node);
        if (((j - home) & mask) >= ((j - hole) & mask)) {
            slots_[hole] = slots_[j];
            slots_[j] = {};
            hole = j;
        }
    }
}

void NodeIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = old.empty() ? 16 : old.size() * 2;
    slots_.assign(size, {});
    shift_ = 64;
    for (std::size_t s = size; s > 1; s /= 2) --shift_;
    used_ = 0;
    for (const Slot& slot : old)
        if (slot.node) Set(slot.node, slot.value);
}

}  // namespace engine
