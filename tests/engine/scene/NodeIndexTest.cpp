#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/NodeIndex.h"

namespace {

// Random sets, replacements and erasures of a few hundred nodes, checked against a map after
// each: entries that collide and wrap around the table stay found when others leave.
TEST(NodeIndex, FindsWhatWasSetAndNothingErasedThroughGrowthAndRemovals) {
    std::vector<std::unique_ptr<engine::Node>> nodes;
    for (int i = 0; i < 300; ++i) nodes.push_back(std::make_unique<engine::Node>());
    engine::NodeIndex index;
    std::map<const engine::Node*, std::uint32_t> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        // Mostly sets early on, mostly erasures later, so the table fills and empties.
        const engine::Node* node = nodes[random() % nodes.size()].get();
        const bool erase = static_cast<int>(random() % 20000) < step;
        if (erase) {
            index.Erase(node);
            expected.erase(node);
        } else {
            index.Set(node, static_cast<std::uint32_t>(step));
            expected[node] = static_cast<std::uint32_t>(step);
        }
        ASSERT_EQ(index.size(), expected.size());
        if (step % 97 != 0) continue;
        for (const auto& n : nodes) {
            const auto it = expected.find(n.get());
            ASSERT_EQ(index.Find(n.get()),
                      it == expected.end() ? engine::NodeIndex::kNone : it->second)
                << "step " << step;
        }
    }
}

}  // namespace
